/*
 * Reads and writes single bytes of the eight, byte 0 being the lowest: SetByte(1, 0xAB) on 0 gives
 * 0xAB00. A bad index throws before anything changes.
 */
#include "routine/events/primitive.h"

#include <stdexcept>

namespace {

int ShiftOf(int byteIndex) {
  if (byteIndex < 0 || byteIndex >= static_cast<int>(sizeof(primitive)))
    throw std::out_of_range("A primitive has bytes 0 to 7");
  return byteIndex * 8;
}

}  // namespace

uint8_t primitive::GetByte(int i) const { return static_cast<uint8_t>(_bits >> ShiftOf(i)); }

void primitive::SetByte(int i, uint8_t value) {
  const int shift = ShiftOf(i);
  _bits = (_bits & ~(uint64_t{0xFF} << shift)) | uint64_t{value} << shift;
}
