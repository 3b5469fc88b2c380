/*
 * Pins down the numbers, bytes, log lines and exceptions that the networking code produces at the
 * edges of what it accepts: compressed values, the byte buffer, parts of pool records and static
 * calls. ByteBuffer and StaticPostbox are used through static functions, so their state is shared
 * between tests. Each test that uses the buffer therefore prepares it first, and the static call
 * is deregistered at the end. Log captures are opened just before the step whose message matters.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/scene/scene_object.h"
#include "net/bad_message.h"
#include "net/byte_buffer.h"
#include "net/network_compression.h"
#include "net/pool_records.h"
#include "net/static_postbox.h"
#include "support/testing.h"

namespace {

namespace Compression = NetworkCompression;

TEST(WireValues, FloatsTravelInSixteenOrEightBitsAndSaturate) {
  struct Case {
    float value;
    float range;
    int16_t expected;
    bool logged;
  };
  // Scaling is value / range * 32767 with the fraction cut off towards zero: -12.5 of 800 gives
  // -511.98, hence -511, and 0.01 gives 0.41, hence 0. Beyond the range the result stays at the
  // limit and is logged; a NaN becomes 0, also logged.
  for (const Case& c : {Case{800.f, 800.f, 32767, false}, Case{-800.f, 800.f, -32767, false},
                        Case{900.f, 800.f, 32767, true}, Case{0.01f, 800.f, 0, false}, Case{-12.5f, 800.f, -511, false},
                        Case{std::numeric_limits<float>::quiet_NaN(), 800.f, 0, true},
                        Case{std::numeric_limits<float>::infinity(), 800.f, 32767, true}}) {
    // A fresh capture for each case, so that a message from one case cannot satisfy or spoil the
    // next.
    LogCapture log(LogCapture::ExpectFaults);
    EXPECT_EQ(Compression::Downcast(c.value, c.range), c.expected) << c.value;
    EXPECT_EQ(log.Contains("Value being downcast is out of range!"), c.logged) << c.value;
  }
  EXPECT_FLOAT_EQ(Compression::Upcast(32767, 800.f), 800.f);
  // The cut fraction is not recovered: -511 / 32767 * 800 is about -12.476, not the -12.5 that
  // went in.
  EXPECT_NEAR(Compression::Upcast(-511, 800.f), -12.476f, 0.001f);
  // With two bounds the lower one maps to 0, so the middle of 10 to 20 is 0.5 * 32767 = 16383.5,
  // cut to 16383.
  EXPECT_EQ(Compression::Downcast(15.f, 10.f, 20.f), 16383);
  EXPECT_NEAR(Compression::Upcast(16383, 10.f, 20.f), 15.f, 0.001f);

  struct ByteCase {
    float value;
    uint8_t expected;
    bool logged;
  };
  // One byte covers 0 to 1 here: 0.5 * 255 = 127.5 becomes 127. Clamping is logged above the range
  // but not below it, as -0.2 shows.
  for (const ByteCase& c : {ByteCase{0.5f, 127, false}, ByteCase{-0.2f, 0, false}, ByteCase{1.2f, 255, true}}) {
    LogCapture log(LogCapture::ExpectFaults);
    EXPECT_EQ(Compression::DoubleDowncast(c.value, 1.f), c.expected) << c.value;
    EXPECT_EQ(log.Contains("out of range"), c.logged) << c.value;
  }

  LogCapture log(LogCapture::ExpectFaults);
  const Color white = Compression::UpcastToColor(Bytes{1, 2, 3});
  // Too few bytes give opaque white, whose four components of 1 add up to 4.
  EXPECT_EQ(white.r + white.g + white.b + white.a, 4.f);
  EXPECT_TRUE(log.Contains("Expected 4 bytes, but received 3"));
}

TEST(WireValues, AWriteThatFillsTheBufferIsReportedAndOnePastItFails) {
  for (const int length : {8, 9}) {
    ByteBuffer::PrepWriteBuffer();
    // Leaves room for exactly eight bytes, so the next write starts at index 8184 of 8192.
    ByteBuffer::WriteBytes(Bytes(ByteBuffer::kCapacity - 8, 0));
    LogCapture log(LogCapture::ExpectFaults);
    if (length == 8) {
      ByteBuffer::WriteBytes(Bytes(8, 1));
      EXPECT_EQ(ByteBuffer::PollCurrentWriteLength(), ByteBuffer::kCapacity);
      EXPECT_TRUE(log.Contains("Array overflow detected! Incoming byte length: 8 | Current Index: 8184"));
    } else {
      // The failed write must leave the length as it was, with none of the nine bytes counted.
      EXPECT_THROW(ByteBuffer::WriteBytes(Bytes(9, 1)), std::length_error);
      EXPECT_EQ(ByteBuffer::PollCurrentWriteLength(), ByteBuffer::kCapacity - 8);
    }
  }
  ByteBuffer::PrepWriteBuffer();
}

// A call whose bytes do not hold what its receiver reads is dropped whole, and never read from another call's bytes.
TEST(WireValues, ReadingPastTheReceivedBytesOrANumberThatIsNotFiniteDropsTheCall) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Bytes nanBytes(4);
  std::memcpy(nanBytes.data(), &nan, 4);
  struct Case {
    const char* name;
    Bytes received;
    std::function<void()> read;
  };
  // Each entry falls short in its own way: a long needs eight bytes, FF FF is a sixteen-bit length
  // of -1, and the list announces nine elements but brings two.
  const std::vector<Case> cases{
      {"eight bytes of seven", Bytes(7, 1), [] { ByteBuffer::ReadLong(); }},
      {"a float that is not a number", nanBytes, [] { ByteBuffer::ReadFloat(); }},
      {"a text of negative length", Bytes{0xFF, 0xFF, 'a'}, [] { ByteBuffer::ReadString(); }},
      {"a list longer than the bytes", Bytes{9, 0, 0, 0, 1, 2}, [] { ByteBuffer::Read<std::vector<uint8_t>>(); }},
  };
  for (const Case& c : cases) {
    ByteBuffer::PrepWriteBuffer();
    // These bytes lie beyond what each case receives. A reader limited by the buffer's capacity
    // instead of the received length would find them and not throw.
    ByteBuffer::WriteBytes(Bytes(64, 0xAB));  // an earlier call's bytes
    ByteBuffer::PrepReadBuffer(c.received);
    EXPECT_THROW(c.read(), BadMessage) << c.name;
  }
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(true);
  ByteBuffer::PrependAnimCode(5);
  // The code goes in front of what was already written, as four bytes with the lowest first,
  // followed by the single byte of `true`.
  EXPECT_EQ(ByteBuffer::Finalise(), (Bytes{5, 0, 0, 0, 1}));
}

// A peer's call with more bytes than the buffer holds is dropped before anything is read into it, so that what was
// being read goes on where it was.
TEST(WireValues, ReceivedBytesBeyondTheBuffersRoomAreDroppedWhole) {
  ByteBuffer::PrepReadBuffer(Bytes{1, 0, 0, 0, 2, 0, 0, 0});
  EXPECT_EQ(ByteBuffer::ReadInt(), 1);
  EXPECT_THROW(ByteBuffer::PrepReadBuffer(Bytes(ByteBuffer::kCapacity + 1, 9)), BadMessage);
  // Reading 2 shows that the refused call changed neither the bytes nor the read position.
  EXPECT_EQ(ByteBuffer::ReadInt(), 2);
  ByteBuffer::PrepReadBuffer(Bytes(ByteBuffer::kCapacity, 9));
  EXPECT_EQ(ByteBuffer::PollDataAvailableLength(), ByteBuffer::kCapacity) << "a full buffer is taken";
  ByteBuffer::PrepWriteBuffer();
}

TEST(WireValues, APartOfAPoolStatusCopiesOnlyTheItemsThatItHas) {
  PoolStatus core(7);
  for (int index = 0; index < 4; ++index) core.items.push_back({.itemIndex = index});
  // The end index is exclusive: 1 to 3 takes items 1 and 2.
  const PoolStatus middle(core, 1, 3);
  EXPECT_EQ(middle.poolID, 7);
  ASSERT_EQ(middle.items.size(), 2u);
  EXPECT_EQ(middle.items[0].itemIndex, 1);
  EXPECT_EQ(middle.items[1].itemIndex, 2);

  LogCapture log(LogCapture::ExpectFaults);
  // Items 2 and 3 exist, so they are copied, and the missing rest of the requested range is
  // logged.
  const PoolStatus beyond(core, 2, 5);
  EXPECT_EQ(beyond.items.size(), 2u);
  EXPECT_TRUE(log.Contains("Attempted to copy pool items 2 -> 5 of 4"));
}

// A handler whose owner has gone is not run: the call is reported as having none.
TEST(WireValues, AStaticCallWhoseOwnerIsDestroyedIsReportedAndNotRun) {
  constexpr int code = 1056;  // one that this peer, which has authority, may receive
  bool ran = false;
  const Ref<SceneObject> owner = SceneObject::Create("owner");
  StaticPostbox::RegisterStaticRPC(code, owner, [&ran] { ran = true; });
  EXPECT_TRUE(StaticPostbox::CheckRPCRegistered(code));
  // Destroying the owner is enough to end the registration, with no deregistering call before the
  // check.
  DestroyImmediate(owner);
  EXPECT_FALSE(StaticPostbox::CheckRPCRegistered(code));
  LogCapture log(LogCapture::ExpectFaults);
  ByteBuffer::PrepReadBuffer({});
  StaticPostbox::CallStaticRPCLocally(code);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(log.Contains("Received a static rpc call on code '1056', but no static rpc was registered"));
  // The handler holds a reference to the local `ran`, so it must not stay registered after the
  // test returns.
  StaticPostbox::DeregisterStaticRPC(code);
}

}  // namespace
