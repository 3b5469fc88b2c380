#include "reflection/serializer/binary_stream.h"

#include <chrono>
#include <ctime>

#include "engine/fields/reflect.h"

REFLECT(Serial::DateTime) { FIELD(binary); }

namespace Serial {

DateTime DateTime::Now() {
  using namespace std::chrono;
  // Ticks of 100 ns from the first day of the year 1 to the Unix epoch.
  constexpr int64_t epochTicks = 621355968000000000;
  const auto now = system_clock::now();
  const time_t seconds = system_clock::to_time_t(now);
  tm local{};
  localtime_r(&seconds, &local);
  const int64_t sinceEpoch =
      (duration_cast<microseconds>(now.time_since_epoch()).count() + local.tm_gmtoff * 1000000) * 10;
  return {epochTicks + sinceEpoch};
}

}  // namespace Serial

void BinaryWriter::WriteString(std::string_view text) {
  uint64_t length = text.size();
  while (length >= 0x80) {
    Write(static_cast<uint8_t>(length | 0x80));
    length >>= 7;
  }
  Write(static_cast<uint8_t>(length));
  WriteBytes(text.data(), text.size());
}

std::string BinaryReader::ReadString() {
  uint64_t length = 0;
  for (int shift = 0;; shift += 7) {
    if (shift > 28) throw SerializerError("A text's length is malformed");
    const uint8_t part = Read<uint8_t>();
    length |= uint64_t{part & 0x7fu} << shift;
    if ((part & 0x80) == 0) break;
  }
  Need(length);
  std::string text(length, '\0');
  ReadBytes(text.data(), length);
  return text;
}

namespace PrimitiveExtensions {

const TypeInfo* GetCodedType(TypeCode code) {
  switch (code) {
    case TypeCode::Boolean: return &TypeOf<bool>();
    case TypeCode::Char: return &TypeOf<char16_t>();
    case TypeCode::SByte: return &TypeOf<int8_t>();
    case TypeCode::Byte: return &TypeOf<uint8_t>();
    case TypeCode::Int16: return &TypeOf<int16_t>();
    case TypeCode::UInt16: return &TypeOf<uint16_t>();
    case TypeCode::Int32: return &TypeOf<int32_t>();
    case TypeCode::UInt32: return &TypeOf<uint32_t>();
    case TypeCode::Int64: return &TypeOf<int64_t>();
    case TypeCode::UInt64: return &TypeOf<uint64_t>();
    case TypeCode::Single: return &TypeOf<float>();
    case TypeCode::Double: return &TypeOf<double>();
    case TypeCode::DateTime: return &TypeOf<Serial::DateTime>();
    case TypeCode::String: return &TypeOf<std::string>();
    default: return nullptr;
  }
}

bool HasEncoding(TypeCode code) {
  return (code >= TypeCode::Boolean && code <= TypeCode::Double) || code == TypeCode::DateTime;
}

bool TryWrite(BinaryWriter& writer, primitive value, TypeCode code) {
  switch (code) {
    case TypeCode::Boolean: writer.Write(value.As<uint8_t>() != 0); return true;
    case TypeCode::Char: {
      const char16_t unit = value.As<char16_t>();
      if (unit < 0x80) {
        writer.Write(static_cast<uint8_t>(unit));
      } else if (unit < 0x800) {
        writer.Write(static_cast<uint8_t>(0xc0 | unit >> 6));
        writer.Write(static_cast<uint8_t>(0x80 | (unit & 0x3f)));
      } else {
        writer.Write(static_cast<uint8_t>(0xe0 | unit >> 12));
        writer.Write(static_cast<uint8_t>(0x80 | (unit >> 6 & 0x3f)));
        writer.Write(static_cast<uint8_t>(0x80 | (unit & 0x3f)));
      }
      return true;
    }
    case TypeCode::SByte:
    case TypeCode::Byte: writer.Write(value.As<uint8_t>()); return true;
    case TypeCode::Int16:
    case TypeCode::UInt16: writer.Write(value.As<uint16_t>()); return true;
    case TypeCode::Int32:
    case TypeCode::UInt32:
    case TypeCode::Single: writer.Write(value.As<uint32_t>()); return true;
    case TypeCode::Int64:
    case TypeCode::UInt64:
    case TypeCode::Double:
    case TypeCode::DateTime: writer.Write(value.As<uint64_t>()); return true;
    default: return false;
  }
}

bool TryWrite(BinaryWriter& writer, tprimitive value) {
  writer.Write(static_cast<uint8_t>(value.type));
  return TryWrite(writer, value.prim, value.type);
}

bool TryRead(BinaryReader& reader, TypeCode code, primitive& value) {
  value = primitive();
  switch (code) {
    case TypeCode::Boolean: value = primitive(reader.Read<bool>()); return true;
    case TypeCode::Char: {
      const uint8_t first = reader.Read<uint8_t>();
      char16_t unit = first;
      if (first >= 0xe0) {
        unit = static_cast<char16_t>((first & 0x0f) << 12);
        unit |= static_cast<char16_t>((reader.Read<uint8_t>() & 0x3f) << 6);
        unit |= static_cast<char16_t>(reader.Read<uint8_t>() & 0x3f);
      } else if (first >= 0xc0) {
        unit = static_cast<char16_t>((first & 0x1f) << 6);
        unit |= static_cast<char16_t>(reader.Read<uint8_t>() & 0x3f);
      } else if (first >= 0x80) {
        throw SerializerError("A character is malformed");
      }
      value = primitive(unit);
      return true;
    }
    case TypeCode::SByte:
    case TypeCode::Byte: value = primitive(reader.Read<uint8_t>()); return true;
    case TypeCode::Int16:
    case TypeCode::UInt16: value = primitive(reader.Read<uint16_t>()); return true;
    case TypeCode::Int32:
    case TypeCode::UInt32:
    case TypeCode::Single: value = primitive(reader.Read<uint32_t>()); return true;
    case TypeCode::Int64:
    case TypeCode::UInt64:
    case TypeCode::Double:
    case TypeCode::DateTime: value = primitive(reader.Read<uint64_t>()); return true;
    default: return false;
  }
}

bool TryRead(BinaryReader& reader, tprimitive& value) {
  value = tprimitive();
  const auto code = static_cast<TypeCode>(reader.Read<uint8_t>());
  primitive bits;
  if (!TryRead(reader, code, bits)) return false;
  value = tprimitive(code, bits);
  return true;
}

}  // namespace PrimitiveExtensions
