/*
 * Tests a number against the listed values of an enumeration and throws if it does not fit.
 */
#include "net/bad_message.h"

void CheckEnumValue(const TypeInfo& enumeration, int64_t value, bool isFlags) {
  if (enumeration.enumerators.empty()) throw TracedError("An enumeration that travels between peers has no ENUM_NAMES");
  int64_t knownBits = 0;
  for (const TypeInfo::Enumerator& enumerator : enumeration.enumerators) {
    if (enumerator.value == value) return;
    knownBits |= enumerator.value;
  }
  // With flags 1 and 2 named, 3 passes as their union, while 4 has an unknown bit and throws.
  if (!isFlags || (value & ~knownBits) != 0) throw BadMessage(Format("{0} is no {1}", value, enumeration.name));
}
