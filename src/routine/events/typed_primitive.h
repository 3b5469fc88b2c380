#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/engine.h"
#include "routine/events/primitive.h"

/// A `primitive` together with its kind.
struct tprimitive {
  tprimitive() = default;
  /// Opens and at once ends an assertion scope, which leaves the assertion mode off.
  tprimitive(TypeCode code, primitive bits);
  tprimitive(const PrimitiveValue& value);
  template <class T>
    requires std::is_arithmetic_v<T>
  tprimitive(T value) : tprimitive(PrimitiveValue(value)) {}

  /// Whether values of this kind fit into a `primitive`.
  static bool Supports(TypeCode code);
  /// The same for a type; an enumeration counts as its underlying integer.
  template <class T>
  static constexpr bool Supports() {
    if constexpr (std::is_enum_v<T>) {
      return Supports<std::underlying_type_t<T>>();
    } else {
      return std::is_same_v<T, bool> || std::is_same_v<T, char16_t> || std::is_same_v<T, float> ||
             std::is_same_v<T, double> || std::is_same_v<T, std::chrono::sys_seconds> ||
             (std::is_integral_v<T> && !std::is_same_v<T, char> && sizeof(T) <= sizeof(uint64_t));
    }
  }

  /// Reads by width, without regard to the kind.
  template <class T>
  T As() const {
    return prim.As<T>();
  }
  /// Empty, and the text none, for a kind that does not fit.
  PrimitiveValue Get() const;
  std::optional<std::string> ToString(std::string_view format = {}) const;

  bool operator==(const tprimitive&) const = default;
  uint32_t GetHashCode() const;

  TypeCode type = TypeCode::Empty;
  primitive prim;
};

/// A `tprimitive` that can also hold a text or an object. `==` compares a text by identity, `Equals` by content.
struct oprimitive {
  /// What `Get` answers: nothing, a number or date, the text, or the object.
  using Value = std::variant<PrimitiveValue, std::shared_ptr<const std::string>, Ref<Object>>;

  oprimitive() = default;
  oprimitive(TypeCode code, primitive bits) : oprimitive(tprimitive(code, bits)) {}
  oprimitive(tprimitive value) : type(value.type), prim(value.prim) {}
  oprimitive(std::shared_ptr<const std::string> value);
  oprimitive(Ref<Object> value) : type(value ? TypeCode::Object : TypeCode::Empty), obj(value) {}

  /// Reads by width, without regard to the kind.
  template <class T>
  T As() const {
    return prim.As<T>();
  }
  Value Get() const;
  std::optional<std::string> ToString() const;

  bool operator==(const oprimitive&) const = default;
  bool Equals(const oprimitive& other) const;
  uint32_t GetHashCode() const;

  TypeCode type = TypeCode::Empty;
  primitive prim;  ///< For a text, its length in 16-bit code units.
  std::shared_ptr<const std::string> text;
  Ref<Object> obj;
};

/// The stored form of a `tprimitive`.
struct SerializableTPrimitive {
  SerializableTPrimitive() = default;
  SerializableTPrimitive(tprimitive source) : type(source.type), value(source.As<int64_t>()) {}
  operator tprimitive() const { return {type, value}; }

  bool operator==(const SerializableTPrimitive&) const = default;
  uint32_t GetHashCode() const;

  TypeCode type = TypeCode::Empty;
  int64_t value = 0;
};
