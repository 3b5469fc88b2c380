#pragma once

#include <concepts>
#include <string>
#include <utility>

#include "engine/core/format.h"
#include "routine/core/special_index.h"
#include "routine/waits/wait.h"

namespace Routine {

/// The slot through which a routine hands back its result. Yielding the slot completes the routine.
template <class T>
struct Return {
  Return() = default;
  Return(T result) : value(std::move(result)) {}
  Return& operator=(T result) {
    value = std::move(result);
    return *this;
  }
  operator const T&() const { return value; }

  std::string ToString() const { return Format("{0}", value); }

  T value{};
};

/// What a routine hands to the engine at a `co_yield`: the clause to wait on, or a special code.
struct Yield {
  using SpecialIndex = Routine::SpecialIndex;

  Yield() = default;
  Yield(Wait wait) : ci(wait.ci), rev(wait.rev) {}
  Yield(SpecialIndex code, int id = 0) : ci(static_cast<uint8_t>(code)), gotoID(id) {}
  /// A clause index or a code, and a revision, as they stand in the first two bytes.
  template <std::same_as<uint8_t> Byte>
  Yield(Byte index, uint8_t revision = 0) : ci(index), rev(revision) {}
  /// A state's id: its section starts here, and the state becomes the latest goto without a jump.
  template <std::same_as<int> Id>
  Yield(Id id) : Yield(SpecialIndex::MarkGoto, id) {}

  template <class T>
  Yield(const Return<T>&) : Yield(SpecialIndex::RoutineComplete) {}

  /// Events, conditions, predicates and selectors stand for the waits they convert to.
  template <class T>
    requires(!std::same_as<std::remove_cvref_t<T>, Wait> && std::convertible_to<T, Wait>)
  Yield(T&& awaited) : Yield([&]() -> Wait { return std::forward<T>(awaited); }()) {}

  static Yield GetGoto(int id) { return {SpecialIndex::Goto, id}; }

  SpecialIndex si() const { return static_cast<SpecialIndex>(ci); }

  uint8_t ci = static_cast<uint8_t>(SpecialIndex::WaitNone);
  uint8_t rev = 0;
  int gotoID = 0;
};

}  // namespace Routine
