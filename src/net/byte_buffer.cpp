/*
 * Serialises values into one static buffer and reads them back, with a single cursor for both
 * directions. Writing starts with PrepWriteBuffer and moves the cursor on; RewindHeader or
 * PrepReadBuffer then marks the end of the data and puts the cursor back at 0 for reading. The
 * bytes carry no type marks, so a reader must ask for the same types in the same order as the
 * writer. A write in the middle of reading overwrites bytes that are still unread.
 */
#include "net/byte_buffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "net/byte_manipulation.h"
#include "net/network_compression.h"

namespace {

using ByteBuffer::kCapacity;

std::array<uint8_t, kCapacity> internalBuffer;
int cursor = 0;
int maxSafeReadIndex = 0;  // The end of the data that is being read.

// A write that fills the buffer to its last byte is reported too, although it fits.
void RequireRoom(size_t length) {
  // At cursor 8190 one byte passes, two fill the buffer and are logged, and three throw. A single
  // byte that takes the last place goes in without a log line.
  if (length < static_cast<size_t>(kCapacity - cursor)) return;
  const std::string overflow =
      Format("Array overflow detected! Incoming byte length: {0} | Current Index: {1} | Max Length: {2}", length,
             cursor, kCapacity);
  if (length > static_cast<size_t>(kCapacity - cursor)) throw std::length_error(overflow);
  if (length > 1) Log::Error("{0}", overflow);
}

template <class T>
void WriteNumber(T value) {
  ByteBuffer::WriteBytes(ByteManipulation::StructureToBytes(value));
}

template <class T>
T ReadNumber() {
  return ByteManipulation::BytesToStructure<T>(ByteBuffer::ReadBytes(sizeof(T)));
}

// Appends the values, then turns the buffer so that they come first.
template <class... Values>
void Prepend(const Values&... values) {
  // With 10 bytes written, a two-byte code lands at 10 and 11; the rotation brings it to 0 and 1
  // and moves the old bytes to 2 through 11. Several values keep their order, and the cursor
  // already stands at the new end.
  const int written = cursor;
  ByteBuffer::Write(values...);
  std::rotate(internalBuffer.begin(), internalBuffer.begin() + written, internalBuffer.begin() + cursor);
}

std::string ListBytes(ByteView bytes) {
  std::string text;
  for (const uint8_t byte : bytes) text += Format("{0}, ", static_cast<int>(byte));
  return text;
}

}  // namespace

namespace ByteBuffer {

// With the read end at 0 too, a read before RewindHeader finds no bytes and throws.
void PrepWriteBuffer() { cursor = maxSafeReadIndex = 0; }

void Write(bool value) { WriteNumber<uint8_t>(value ? 1 : 0); }
void Write(uint8_t value) { WriteNumber(value); }
void Write(int16_t value) { WriteNumber(value); }
void Write(int value) { WriteNumber(value); }
void Write(int64_t value) { WriteNumber(value); }
void Write(float value) { WriteNumber(value); }
void Write(const Vector2& value) { Write(value.x, value.y); }
void Write(const Vector3& value) { Write(value.x, value.y, value.z); }
void Write(const Vector4& value) { Write(value.x, value.y, value.z, value.w); }
void Write(const Color& value) { WriteBytes(NetworkCompression::Downcast(value)); }

void Write(std::string_view text) {
  // Checks the count and the text together, so that a text that is too long throws before its
  // count has been written.
  if (sizeof(int16_t) + text.size() > static_cast<size_t>(kCapacity - cursor))
    RequireRoom(sizeof(int16_t) + text.size());
  // The cast cannot overflow, since the check above leaves at most 8190 bytes of text.
  Write(static_cast<int16_t>(text.size()));
  WriteBytes(AsBytes(text));
}

void WriteRotation(const Vector3& eulerAngles) {
  for (const int16_t angle : NetworkCompression::DowncastRotation(eulerAngles)) Write(angle);
}

void WriteBytes(ByteView bytes) {
  RequireRoom(bytes.size());
  std::ranges::copy(bytes, internalBuffer.begin() + cursor);
  cursor += static_cast<int>(bytes.size());
}

void PrependAnimCode(int animCode) { Prepend(animCode); }
void PrependFloat(float value) { Prepend(value); }
void PrependVec2(const Vector2& value) { Prepend(value); }
void PrependVec3(const Vector3& value) { Prepend(value); }
void PrependMsgCode(int16_t code) { Prepend(code); }
void PrependMsgAndRPCCodes(int msgCode, int rpcCode) { Prepend(static_cast<int16_t>(msgCode), rpcCode); }

void PrependCRPCCodes(int msgCode, int objectID, int functionID) {
  Prepend(static_cast<int16_t>(msgCode), objectID, functionID);
}

void RewindHeader() {
  // Must come before the cursor is reset, since the cursor is what marks the end of the written
  // data.
  maxSafeReadIndex = cursor;
  cursor = 0;
}

void PrepReadBuffer(ByteView bytes) {
  // Tested here so that an oversized message is reported as a bad message; WriteBytes would throw
  // std::length_error instead.
  if (bytes.size() > kCapacity)
    throw BadMessage(Format("Cannot handle incoming byte buffer size ({0})!", bytes.size()));
  PrepWriteBuffer();
  WriteBytes(bytes);
  RewindHeader();
}

ByteView ReadBytes(int count) {
  if (count < 0 || count > PollDataAvailableLength())
    throw BadMessage("ByteBuffer is reading beyond safe limits! Garbage data may result!");
  cursor += count;
  // A view into the buffer, not a copy: the next write can change what it shows.
  return ByteView(internalBuffer).subspan(cursor - count, count);
}

bool ReadBool() { return ReadByte() != 0; }
uint8_t ReadByte() { return ReadNumber<uint8_t>(); }
int16_t ReadShort() { return ReadNumber<int16_t>(); }
int ReadInt() { return ReadNumber<int>(); }
int64_t ReadLong() { return ReadNumber<int64_t>(); }

float ReadFloat() {
  const float value = ReadNumber<float>();
  if (!std::isfinite(value)) throw BadMessage("A number is not finite");
  return value;
}

// Braces evaluate from left to right.
Vector2 ReadVector2() { return Vector2{ReadFloat(), ReadFloat()}; }
Vector3 ReadVector3() { return Vector3{ReadFloat(), ReadFloat(), ReadFloat()}; }
Vector4 ReadVector4() { return Vector4{ReadFloat(), ReadFloat(), ReadFloat(), ReadFloat()}; }
Color ReadColor() { return NetworkCompression::UpcastToColor(ReadBytes(GetSize<Color>())); }
Vector3 ReadQuaternion() { return NetworkCompression::UpcastVec3FromBuffer(NetworkCompression::kFullTurn); }
// The length comes first, and ReadBytes refuses a negative one.
std::string ReadString() { return std::string(AsText(ReadBytes(ReadShort()))); }

int ReadCount() {
  const int count = ReadInt();
  // Counts on at least one byte an item: with 10 bytes left, a count of 11 throws before any item
  // is read.
  if (count < 0 || count > PollDataAvailableLength()) throw BadMessage(Format("A count of {0} cannot be", count));
  return count;
}

int PollDataAvailableLength() { return std::max(0, maxSafeReadIndex - cursor); }

int PollCurrentWriteLength() { return cursor; }

int PollIndex() { return cursor; }

ByteView Written() { return ByteView(internalBuffer).first(cursor); }

ByteView GetUnreadBytes() { return ByteView(internalBuffer).subspan(cursor, PollDataAvailableLength()); }

Bytes Finalise() { return {Written().begin(), Written().end()}; }

void LogWritten(std::string_view prepend) { Log::Error("{0}WriteBuffer contents: {1}", prepend, ListBytes(Written())); }

void LogReadable() { Log::Error("ReadBuffer contents: {0}", ListBytes(GetUnreadBytes())); }

}  // namespace ByteBuffer
