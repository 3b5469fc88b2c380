/*
 * Turns message fields into bytes and back. The writer appends each field to body; the reader cuts
 * the same fields off the front of _unread, and every read passes the length check in Take. Both
 * sides must therefore agree on order and width.
 */
#include "net/transport/message_stream.h"

#include <cmath>

#include "net/byte_buffer.h"
#include "net/byte_manipulation.h"
#include "net/network_compression.h"

using ByteManipulation::BytesToStructure;
using ByteManipulation::StructureToBytes;
using NetworkCompression::DEFAULT_MAX_RANGE;

// Loses precision; the reader must use the same range to get the coordinate back.
void MessageWriter::Coordinate(float value) { Write(NetworkCompression::Downcast(value, DEFAULT_MAX_RANGE)); }

void MessageWriter::Arguments() { WriteSized(ByteBuffer::Written(), ByteBuffer::kCapacity); }

void MessageWriter::WholeArgumentBuffer() {
  const ByteView written = ByteBuffer::Written();
  Write(static_cast<int>(written.size()));
  Append(written);
}

void MessageWriter::Write(bool value) { body.push_back(value ? 1 : 0); }
void MessageWriter::Write(int16_t value) { Append(StructureToBytes(value)); }
void MessageWriter::Write(int value) { Append(StructureToBytes(value)); }
void MessageWriter::Write(float value) { Append(StructureToBytes(value)); }
void MessageWriter::Write(const Color& value) { (*this)(value.r, value.g, value.b, value.a); }
void MessageWriter::Write(const std::string& text) { WriteSized(AsBytes(text), INT16_MAX); }
void MessageWriter::Write(const Bytes& block) { WriteSized(block, UINT16_MAX); }

void MessageWriter::WriteSized(ByteView bytes, size_t limit) {
  // Checked before the cast, which would otherwise turn a block of 70000 bytes into a count of
  // 4464.
  if (bytes.size() > limit)
    throw std::length_error(Format("A message cannot carry a field of {0} bytes", bytes.size()));
  Append(StructureToBytes(static_cast<uint16_t>(bytes.size())));
  Append(bytes);
}

void MessageReader::Coordinate(float& value) {
  int16_t packed = 0;
  Read(packed);
  value = NetworkCompression::Upcast(packed, DEFAULT_MAX_RANGE);
}

void MessageReader::Arguments() {
  int16_t count = 0;
  Read(count);
  // A negative count must not reach Take, where it would become a huge size_t.
  ByteBuffer::PrepReadBuffer(count > 0 ? Take(count) : ByteView());
}

void MessageReader::WholeArgumentBuffer() {
  int count = 0;
  Read(count);
  if (count < 0 || count > ByteBuffer::kCapacity) throw BadMessage(Format("A buffer of {0} bytes", count));
  // Taken before the buffer is prepared, so a message cut short throws and leaves the buffer as it
  // was.
  const ByteView bytes = Take(count);
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::WriteBytes(bytes);
}

void MessageReader::Read(bool& value) { value = Take(1)[0] == 1; }
void MessageReader::Read(int16_t& value) { value = BytesToStructure<int16_t>(Take(sizeof value)); }
void MessageReader::Read(int& value) { value = BytesToStructure<int>(Take(sizeof value)); }
void MessageReader::Read(Color& value) { (*this)(value.r, value.g, value.b, value.a); }
void MessageReader::Read(std::string& text) { text = AsText(TakeSized()); }

void MessageReader::Read(float& value) {
  value = BytesToStructure<float>(Take(sizeof value));
  // Colours are read through here too, so NaN and infinity are stopped in them as well.
  if (!std::isfinite(value)) throw BadMessage("A number is not finite");
}

void MessageReader::Read(Bytes& block) {
  const ByteView bytes = TakeSized();
  block.assign(bytes.begin(), bytes.end());
}

// The view points into the message body and is valid only as long as that is.
ByteView MessageReader::Take(size_t count) {
  if (count > _unread.size()) throw BadMessage("The message is cut short");
  const ByteView taken = _unread.first(count);
  _unread = _unread.subspan(count);
  return taken;
}

// The inner Take consumes the count, the outer one the content: 03 00 41 42 43 yields the three
// bytes 41 42 43.
ByteView MessageReader::TakeSized() { return Take(BytesToStructure<uint16_t>(Take(sizeof(uint16_t)))); }
