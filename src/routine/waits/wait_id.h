#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/engine.h"
#include "routine/events/primitive.h"

namespace Routine {

namespace Detail {

/// Which object it is, in 32 bits: the same for as long as the object lives. None is 0.
inline primitive IdentityOf(const void* object) {
  const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object));
  return static_cast<uint32_t>(address ^ (address >> 32));
}

}  // namespace Detail

/// The id by which an argument setter announces a value and an `ArgValue` wait recognises it. An object held through a
/// pointer, a shared pointer or a handle of the routine engine is known by which object it is. None has the id 0, and
/// so has every record, for which only the change itself can be waited on.
template <class T>
primitive WaitIDOf(const T& value) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<int>(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    return value == 0 ? primitive() : primitive(value);
  } else if constexpr (std::is_integral_v<T>) {
    return value;
  } else if constexpr (std::is_convertible_v<T, std::string_view>) {
    const std::string_view text = value;
    return text.empty() ? 0u : static_cast<uint32_t>(std::hash<std::string_view>()(text));
  } else if constexpr (std::is_pointer_v<T>) {
    return Detail::IdentityOf(value);
  } else if constexpr (requires { requires std::is_pointer_v<decltype(value.get())>; }) {
    return Detail::IdentityOf(value.get());
  } else {
    return {};
  }
}

template <class T>
primitive WaitIDOf(const Ref<T>& object) {
  return object ? object.target()->instanceId() : 0;
}

/// A time by its count of 100 ns ticks since the year 1, folded to 32 bits: the low half XOR the high half.
template <class Duration>
primitive WaitIDOf(const std::chrono::time_point<std::chrono::system_clock, Duration>& time) {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  constexpr int64_t ticksAtUnixEpoch = 621'355'968'000'000'000;
  const auto ticks =
      static_cast<uint64_t>(std::chrono::duration_cast<Ticks>(time.time_since_epoch()).count() + ticksAtUnixEpoch) &
      ((uint64_t{1} << 62) - 1);
  return static_cast<uint32_t>(ticks ^ (ticks >> 32));
}

template <class T>
primitive WaitIDOf(const std::optional<T>& value) {
  return value ? WaitIDOf(*value) : primitive();
}

}  // namespace Routine
