#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "routine/events/typed_primitive.h"

static_assert(std::endian::native == std::endian::little, "The object streams are written in the machine's own order");

/// A failure while writing or reading an object stream.
class SerializerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Writes little-endian numbers and length-prefixed UTF-8 texts into a growing buffer.
class BinaryWriter {
 public:
  size_t position() const { return _bytes.size(); }
  const std::vector<uint8_t>& bytes() const { return _bytes; }
  std::vector<uint8_t> TakeBytes() { return std::move(_bytes); }

  void WriteBytes(const void* data, size_t count) {
    const auto* from = static_cast<const uint8_t*>(data);
    _bytes.insert(_bytes.end(), from, from + count);
  }
  template <class T>
    requires std::is_arithmetic_v<T>
  void Write(T value) {
    if constexpr (std::is_same_v<T, bool>) {
      Write(uint8_t{value ? uint8_t{1} : uint8_t{0}});
    } else {
      WriteBytes(&value, sizeof value);
    }
  }
  /// The length in bytes as seven bits a byte, lowest first, then the bytes.
  void WriteString(std::string_view text);

 private:
  std::vector<uint8_t> _bytes;
};

/// Reads what a BinaryWriter wrote. Running out of bytes throws.
class BinaryReader {
 public:
  explicit BinaryReader(std::span<const uint8_t> data) : _data(data) {}

  size_t position() const { return _position; }
  size_t remaining() const { return _data.size() - _position; }

  void ReadBytes(void* to, size_t count) {
    Need(count);
    std::memcpy(to, _data.data() + _position, count);
    _position += count;
  }
  template <class T>
    requires std::is_arithmetic_v<T>
  T Read() {
    if constexpr (std::is_same_v<T, bool>) {
      return Read<uint8_t>() != 0;
    } else {
      T value;
      ReadBytes(&value, sizeof value);
      return value;
    }
  }
  std::string ReadString();
  /// Throws unless `count` more bytes are there.
  void Need(size_t count) const {
    if (count > remaining()) throw SerializerError("The stream ended early");
  }

 private:
  std::span<const uint8_t> _data;
  size_t _position = 0;
};

/// The encodings of single typed values in object streams.
namespace PrimitiveExtensions {

/// The type that a code names: a number type, the date type or the string type; null for every other code.
const TypeInfo* GetCodedType(TypeCode code);
/// False, and nothing written, for a code without an encoding.
bool TryWrite(BinaryWriter& writer, primitive value, TypeCode code);
/// The code's byte, then the value.
bool TryWrite(BinaryWriter& writer, tprimitive value);
/// False and a zero value for a code without an encoding.
bool TryRead(BinaryReader& reader, TypeCode code, primitive& value);
bool TryRead(BinaryReader& reader, tprimitive& value);
inline primitive ToPrim(int64_t value) { return primitive(value); }

/// Whether the code has an encoding of its own in a stream.
bool HasEncoding(TypeCode code);

}  // namespace PrimitiveExtensions

namespace Serial {

/// A local date and time as the 64-bit binary form that streams carry.
struct DateTime {
  int64_t binary = 0;

  /// The local time now, in ticks of 100 ns since the year 1.
  static DateTime Now();
  bool operator==(const DateTime&) const = default;
};

}  // namespace Serial
