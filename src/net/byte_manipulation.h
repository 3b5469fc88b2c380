#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <type_traits>

#include "engine/os/bytes.h"

/// The little-endian image of a number, whatever the processor's own byte order.
namespace ByteManipulation {

template <class T>
  requires std::is_arithmetic_v<T>
std::array<uint8_t, sizeof(T)> StructureToBytes(T value) {
  auto bytes = std::bit_cast<std::array<uint8_t, sizeof(T)>>(value);
  if constexpr (std::endian::native == std::endian::big) std::ranges::reverse(bytes);
  return bytes;
}

// `image` holds at least sizeof(T) bytes.
template <class T>
  requires std::is_arithmetic_v<T>
T BytesToStructure(ByteView image) {
  std::array<uint8_t, sizeof(T)> bytes;
  std::ranges::copy(image.first(sizeof(T)), bytes.begin());
  if constexpr (std::endian::native == std::endian::big) std::ranges::reverse(bytes);
  return std::bit_cast<T>(bytes);
}

}  // namespace ByteManipulation
