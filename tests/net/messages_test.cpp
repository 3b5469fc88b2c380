/*
 * Checks the exact bytes of a few network messages and what reading them does to the static
 * ByteBuffer, whose contents carry over from one call to the next.
 */
#include "net/transport/messages.h"

#include "net/byte_buffer.h"
#include "net/network_monitor.h"
#include "support/testing.h"

TEST(WireMessages, NumbersAndCountsTakeTheirWidths) {
  EXPECT_EQ(Serialize(IntMessage{2}), (Bytes{0x02, 0, 0, 0}));
  // 17375 is 0x43DF, laid out low byte first in four bytes.
  EXPECT_EQ(Serialize(ClientInfoMessage{17375}), (Bytes{0xDF, 0x43, 0, 0}));

  // A call's arguments are counted in 16 signed bits: a count of 0 or less leaves the buffer empty.
  for (const Bytes& count : {Bytes{0xFF, 0xFF}, Bytes{0, 0}, Bytes{0x00, 0x80}}) {
    Bytes body{42, 0, 0, 0};
    body.insert(body.end(), count.begin(), count.end());
    // Four stale bytes are loaded first, so a length of 0 afterwards shows that Deserialize
    // cleared them.
    ByteBuffer::PrepReadBuffer(Bytes{7, 7, 7, 7});
    EXPECT_EQ(Deserialize<StaticRPCMessage>(body).rpcCode, 42);
    EXPECT_EQ(ByteBuffer::PollDataAvailableLength(), 0);
  }
}

TEST(WireMessages, TheWholeBufferArrivesAfterWhatIsThereForMoreWriting) {
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(int16_t{5});
  const Bytes body = Serialize(ByteBufferMessage{});
  EXPECT_EQ(body, (Bytes{2, 0, 0, 0, 5, 0}));

  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(int16_t{9});
  // The result is ignored because the payload lands in ByteBuffer: the 5 replaces the 9, and the
  // next write follows it.
  Deserialize<ByteBufferMessage>(body);
  EXPECT_EQ(ByteBuffer::PollCurrentWriteLength(), 2) << "the buffer was emptied before the bytes came";
  ByteBuffer::Write(int16_t{6});
  ByteBuffer::RewindHeader();
  EXPECT_EQ(ByteBuffer::ReadShort(), 5);
  EXPECT_EQ(ByteBuffer::ReadShort(), 6);

  // As a signed 32-bit length these bytes are -1.
  EXPECT_THROW(Deserialize<ByteBufferMessage>(Bytes{0xFF, 0xFF, 0xFF, 0xFF}), BadMessage);
  ByteMessageHelpers::PrepByteMessage(4040);
  EXPECT_EQ(ByteBuffer::PollCurrentWriteLength(), 2);
  EXPECT_TRUE(ByteMessageHelpers::EmptyArray().empty());
  NetworkMonitor::SendMessage();
  EXPECT_EQ(NetworkMonitor::Tick(), 0);
}
