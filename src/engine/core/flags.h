#pragma once

#include <type_traits>

/// Gives an enumeration of bits its operators. Goes at file scope, after the class if the enumeration is nested.
#define FLAG_OPERATORS(Flags)                                                                       \
  constexpr Flags operator|(Flags a, Flags b) { return static_cast<Flags>(ToBits(a) | ToBits(b)); } \
  constexpr Flags operator&(Flags a, Flags b) { return static_cast<Flags>(ToBits(a) & ToBits(b)); } \
  constexpr Flags operator^(Flags a, Flags b) { return static_cast<Flags>(ToBits(a) ^ ToBits(b)); } \
  constexpr Flags operator~(Flags a) { return static_cast<Flags>(~ToBits(a)); }                     \
  constexpr Flags& operator|=(Flags& a, Flags b) { return a = a | b; }                              \
  constexpr Flags& operator&=(Flags& a, Flags b) { return a = a & b; }                              \
  constexpr Flags& operator^=(Flags& a, Flags b) { return a = a ^ b; }                              \
  static_assert(std::is_enum_v<Flags>)

template <class Enum>
constexpr auto ToBits(Enum value) {
  return static_cast<std::underlying_type_t<Enum>>(value);
}

/// Whether every bit of `wanted` is set.
template <class Flags>
constexpr bool HasFlag(Flags value, Flags wanted) {
  return (ToBits(value) & ToBits(wanted)) == ToBits(wanted);
}

/// Whether at least one bit of `wanted` is set.
template <class Flags>
constexpr bool HasAnyFlag(Flags value, Flags wanted) {
  return (ToBits(value) & ToBits(wanted)) != 0;
}
