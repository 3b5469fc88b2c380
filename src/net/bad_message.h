#pragma once

#include <stdexcept>

#include "engine/engine.h"

/// What the peer sent makes no sense: it is too short or too long, or holds a value that cannot be. Throwing this from
/// a receive handler logs the reason and drops the message. Unlike other exceptions it is not a fault of this program.
class BadMessage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Throws BadMessage unless the enumeration names the value or, for flags, each of its bits.
void CheckEnumValue(const TypeInfo& enumeration, int64_t value, bool isFlags);

/// A number from the peer as a value of an enumeration that has ENUM_NAMES.
template <class Enum>
Enum CheckedEnum(int64_t value) {
  CheckEnumValue(TypeOf<Enum>(), value, requires(Enum flags) { flags |= flags; });
  return static_cast<Enum>(value);
}

/// The element that an index from the peer names.
template <class List>
auto& CheckedElement(List& list, int index) {
  if (index < 0 || index >= std::ssize(list)) throw BadMessage(Format("The index {0} names nothing", index));
  return list[index];
}
