#include "routine/events/typed_primitive.h"

#include "common/scene/debug_x.h"
#include "engine/os/calendar.h"

ENUM_NAMES(TypeCode, Empty, Object, DBNull, Boolean, Char, SByte, Byte, Int16, UInt16, Int32, UInt32, Int64, UInt64,
           Single, Double, Decimal, DateTime, String);

REFLECT(SerializableTPrimitive) {
  FIELD(type);
  FIELD(value);
}

namespace {

constexpr auto HashFactor = static_cast<uint32_t>(-1521134295);

// A date is stored as ticks of 100 ns since the start of the year 1, with its kind of time in the top two bits.
constexpr int64_t TicksPerSecond = 10'000'000;
constexpr int64_t SecondsBefore1970 = 62'135'596'800;
constexpr uint64_t UniversalTime = uint64_t{1} << 62;

constexpr int CodeBeforeFirstNumber = static_cast<int>(TypeCode::Boolean) - 1;

template <class... Cases>
struct Overloaded : Cases... {
  using Cases::operator()...;
};

template <size_t Index = 1>
PrimitiveValue ReadNumber(int index, primitive bits) {
  using T = std::variant_alternative_t<Index, PrimitiveValue>;
  if constexpr (std::is_arithmetic_v<T>) {
    return index == Index ? PrimitiveValue(bits.As<T>()) : ReadNumber<Index + 1>(index, bits);
  } else {
    return {};
  }
}

int CodeUnitsOf(const std::string& utf8) {
  int units = 0;
  for (const unsigned char byte : utf8) units += byte >= 0xF0 ? 2 : (byte & 0xC0) != 0x80;
  return units;
}

std::string ToUtf8(char16_t unit) {
  const auto trailing = [](int bits) { return static_cast<char>(0x80 | (bits & 0x3F)); };
  if (unit < 0x80) return {static_cast<char>(unit)};
  if (unit < 0x800) return {static_cast<char>(0xC0 | unit >> 6), trailing(unit)};
  return {static_cast<char>(0xE0 | unit >> 12), trailing(unit >> 6), trailing(unit)};
}

}  // namespace

primitive::primitive(const PrimitiveValue& value) : primitive(tprimitive(value).prim) {}

primitive::primitive(const PrimitiveValue& value, TypeCode code) {
  if (!tprimitive::Supports(code)) return;
  if (std::holds_alternative<std::monostate>(value))
    throw TracedError(Format("NullReferenceException: there is no value to store as {0}", code));
  const tprimitive typed(value);
  if (typed.type != code)
    throw TracedError(Format("InvalidCastException: a value of kind {0} cannot be stored as {1}", typed.type, code));
  *this = typed.prim;
}

tprimitive::tprimitive(TypeCode code, primitive bits) {
  const DebugX::DisposableThrowAsserts scope = DebugX::ThrowAsserts();
  type = code;
  prim = bits;
}

tprimitive::tprimitive(const PrimitiveValue& value) {
  std::visit(Overloaded{[](std::monostate) {},
                        [&](DateTime moment) {
                          type = TypeCode::DateTime;
                          prim = ((moment.time_since_epoch().count() + SecondsBefore1970) * TicksPerSecond) |
                                 UniversalTime;
                        },
                        [&](auto number) {
                          type = static_cast<TypeCode>(CodeBeforeFirstNumber + value.index());
                          prim = number;
                        }},
             value);
}

bool tprimitive::Supports(TypeCode code) {
  return (code >= TypeCode::Boolean && code <= TypeCode::Double) || code == TypeCode::DateTime;
}

PrimitiveValue tprimitive::Get() const {
  if (type != TypeCode::DateTime) return ReadNumber(static_cast<int>(type) - CodeBeforeFirstNumber, prim);
  const auto ticks = static_cast<int64_t>(prim.As<uint64_t>() & (UniversalTime - 1));
  return DateTime(std::chrono::seconds(ticks / TicksPerSecond - SecondsBefore1970));
}

std::optional<std::string> tprimitive::ToString(std::string_view format) const {
  using Text = std::optional<std::string>;
  return std::visit(
      Overloaded{[](std::monostate) -> Text { return {}; }, [](char16_t unit) -> Text { return ToUtf8(unit); },
                 [&](DateTime moment) -> Text {
                   return format.empty() ? Calendar::ToIso(moment)
                                         : Calendar::Print(moment, std::string(format).c_str());
                 },
                 [&](auto number) -> Text { return FormatArg(number).ToString(format); }},
      Get());
}

uint32_t tprimitive::GetHashCode() const {
  return static_cast<uint32_t>(type) * HashFactor + prim.As<uint32_t>() + static_cast<uint32_t>(-627176486);
}

oprimitive::oprimitive(std::shared_ptr<const std::string> value) : text(std::move(value)) {
  if (!text) return;
  type = TypeCode::String;
  prim = CodeUnitsOf(*text);
}

std::optional<std::string> oprimitive::ToString() const { return text ? *text : tprimitive(type, prim).ToString(); }

oprimitive::Value oprimitive::Get() const {
  if (type == TypeCode::String) return text;
  if (type == TypeCode::Object) return obj;
  return tprimitive(type, prim).Get();
}

bool oprimitive::Equals(const oprimitive& other) const {
  const bool sameText = text && other.text ? *text == *other.text : text == other.text;
  return type == other.type && prim == other.prim && sameText && obj == other.obj;
}

uint32_t oprimitive::GetHashCode() const {
  const auto held = static_cast<uint32_t>(text ? std::hash<std::string>()(*text) : obj.identity());
  return static_cast<uint32_t>(type) * static_cast<uint32_t>(-2087829359) + prim.As<uint32_t>() * HashFactor +
         static_cast<uint32_t>(-1177267036) + held;
}

uint32_t SerializableTPrimitive::GetHashCode() const {
  return static_cast<uint32_t>(type) * HashFactor + static_cast<uint32_t>(value ^ value >> 32) + 1114864527u;
}
