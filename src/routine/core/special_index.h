#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace Routine {

/// What a routine can yield besides a wait clause. Clause indexes and these codes share one byte.
enum class SpecialIndex : uint8_t {
  START = 235,
  WaitNone = 235,
  WaitPreMet,
  WaitForever,
  RoutineReset,
  RoutineResetToHere,
  RoutineStop,
  RoutineStartsHere,
  RoutineComplete,
  WaitUntilTriggered,
  WaitForUpdate,
  WaitForLateUpdate,
  WaitForFixedUpdate,
  WaitForCoroutineUpdate,
  WaitUntilArgChange,
  MarkGoto,
  Goto,
  StopSkipping,
  StopCallStackSkipping,
  GotoNext,
};

/// Goto ids and trigger arguments are ints, or enumerations that stand for them.
template <class T>
concept IntOrEnum = std::same_as<T, int> || std::is_enum_v<T>;

/// A callback that a routine can wait on until it answers true.
template <class F>
concept Predicate = std::same_as<std::invoke_result_t<F&>, bool>;

/// A callback that names the state in which a routine should be.
template <class F>
concept Selector = IntOrEnum<std::invoke_result_t<F&>>;

}  // namespace Routine
