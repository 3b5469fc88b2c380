#pragma once

#include <chrono>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <variant>

/// The kinds of value. The numbers are stored in files.
enum class TypeCode : int32_t {
  Empty,
  Object,
  DBNull,
  Boolean,
  Char,
  SByte,
  Byte,
  Int16,
  UInt16,
  Int32,
  UInt32,
  Int64,
  UInt64,
  Single,
  Double,
  Decimal,
  DateTime,
  String = 18,
};

/// A value whose kind is known only at run time. The alternatives follow the codes from `Boolean` to `Double`.
using PrimitiveValue = std::variant<std::monostate, bool, char16_t, int8_t, uint8_t, int16_t, uint16_t, int32_t,
                                    uint32_t, int64_t, uint64_t, float, double, std::chrono::sys_seconds>;

/// Eight bytes that hold any one number without saying of which kind. A value is stored at byte 0 and is never
/// sign-extended. routine/events/typed_primitive.h adds the kind.
class primitive {
 public:
  constexpr primitive() = default;
  constexpr primitive(int32_t int0, int32_t int1)
      : _bits(static_cast<uint32_t>(int0) | uint64_t{static_cast<uint32_t>(int1)} << 32) {}

  template <class T>
    requires(std::is_arithmetic_v<T> && sizeof(T) <= sizeof(uint64_t))
  primitive(T value) {
    std::memcpy(&_bits, &value, sizeof value);
  }
  /// By the value's own kind; nothing, and a kind without a width, leave the eight bytes 0.
  explicit primitive(const PrimitiveValue& value);
  /// By the width of `code`, which must be the value's kind: another kind fails as a bad cast, a missing value as a
  /// missing one, and nothing is stored. A code without a width leaves the eight bytes 0.
  primitive(const PrimitiveValue& value, TypeCode code);

  /// Reads the type's width from byte 0 and ignores the rest.
  template <class T>
    requires(std::is_arithmetic_v<T> && sizeof(T) <= sizeof(uint64_t))
  T As() const {
    if constexpr (std::is_same_v<T, bool>) {
      return As<uint8_t>() != 0;
    } else {
      T value;
      std::memcpy(&value, &_bits, sizeof value);
      return value;
    }
  }

  int32_t int0() const { return static_cast<int32_t>(_bits); }
  int32_t int1() const { return static_cast<int32_t>(_bits >> 32); }
  float float0() const { return As<float>(); }
  float float1() const { return primitive(int1()).As<float>(); }

  // An index outside 0 to 7 throws.
  uint8_t GetByte(int i) const;
  void SetByte(int i, uint8_t value);
  int8_t GetSByte(int i) const { return static_cast<int8_t>(GetByte(i)); }
  void SetSByte(int i, int8_t value) { SetByte(i, static_cast<uint8_t>(value)); }

  bool operator==(const primitive&) const = default;
  int32_t GetHashCode() const { return int0(); }

 private:
  uint64_t _bits = 0;
};
