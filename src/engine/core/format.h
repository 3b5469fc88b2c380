#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/color.h"
#include "engine/core/object.h"

/// One value for a placeholder: a number, bool, text, enumeration (by name), vector, colour, exception, object (by
/// name), or anything with a `ToString()`.
class FormatArg {
 public:
  template <class T>
  FormatArg(const T& value) {
    Take(value);
  }

  /// `style` is what follows the colon: X4, D2, F2, 0.00 and the like.
  std::string ToString(std::string_view style = {}) const;

 private:
  enum class Kind { Text, Signed, Unsigned, Float, Double, Enum };

  template <class T>
  void Take(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      _text = value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, char>) {
      _text = value;
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
      _kind = std::is_enum_v<T> ? Kind::Enum : std::is_signed_v<T> ? Kind::Signed : Kind::Unsigned;
      _integer = static_cast<int64_t>(value);
      _bytes = sizeof(T);
      _type = &typeid(T);
    } else if constexpr (std::is_floating_point_v<T>) {
      _kind = std::is_same_v<T, float> ? Kind::Float : Kind::Double;
      _real = static_cast<double>(value);
    } else if constexpr (std::is_null_pointer_v<T>) {
      _text = "null";
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      _text = std::string_view(value);
    } else if constexpr (std::is_base_of_v<Handle, T>) {
      _text = Describe(value.target());
    } else if constexpr (requires { value.ToString(); }) {
      _text = value.ToString();
    } else if constexpr (requires { value.what(); }) {
      _text = value.what();
    } else if constexpr (requires { value.string(); }) {
      _text = value.string();
    } else if constexpr (requires { value.has_value(); }) {
      if (value) Take(*value);
    } else {
      _text = Describe(value);
    }
  }

  static std::string Describe(const Object* object);
  static std::string Describe(Vector2 vector);
  static std::string Describe(Vector3 vector);
  static std::string Describe(Color color);

  Kind _kind = Kind::Text;
  std::string _text;
  int64_t _integer = 0;
  double _real = 0.0;
  size_t _bytes = 0;
  const std::type_info* _type = nullptr;
};

/// Fills numbered placeholders: {0}, {1:X4}, {0:D2}, {0:0.00}, {0, -45}. Doubled braces stand for themselves, and a
/// placeholder without an argument stays as it is written.
std::string FormatList(std::string_view pattern, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  const std::initializer_list<FormatArg> list = {FormatArg(args)...};
  return FormatList(pattern, list);
}

/// The name of an enumeration's value from its ENUM_NAMES table: "A, B" for combined flags, else the number.
std::string EnumValueName(const std::type_info& enumeration, int64_t value);
