#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "routine/core/special_index.h"

class Skein;

/// Names a clause of the routine that built it, or one of three special waits. A wait must be yielded, alone or
/// combined with others, in the step that built it. Outside a routine every builder answers `Wait::None`.
class Wait {
 public:
  class IUntil;
  class IFor;

  static const Wait None;     ///< No wait was made: the routine goes on.
  static const Wait PreMet;   ///< Already met: the routine goes on.
  static const Wait Forever;  ///< Never met: the routine stops.

  // Codes to be yielded on their own. To combine one, use its builder: `Wait::For().Updates(1) | ...`.
  static constexpr auto UntilTriggered = Routine::SpecialIndex::WaitUntilTriggered;
  static constexpr auto ForUpdate = Routine::SpecialIndex::WaitForUpdate;
  static constexpr auto ForLateUpdate = Routine::SpecialIndex::WaitForLateUpdate;
  static constexpr auto ForFixedUpdate = Routine::SpecialIndex::WaitForFixedUpdate;
  static constexpr auto ForCoroutineUpdate = Routine::SpecialIndex::WaitForCoroutineUpdate;
  static constexpr auto UntilArgChange = Routine::SpecialIndex::WaitUntilArgChange;

  /// The builders (routine/waits/wait_builders.h).
  static IUntil Until();
  static IFor For();

  /// Gives the running routine a function that is applied to every wait it yields from now on. It outlives the section
  /// that sets it, so it must not capture that section's variables by reference.
  static void setBasis(std::function<Wait(Wait)> basis);

  /// Makes a routine (or none) the one that builders build for, and answers the one it replaces.
  static Skein* Push(Skein* client);

  constexpr Wait() : Wait(Routine::SpecialIndex::WaitNone) {}
  constexpr Wait(uint8_t clause, uint8_t revision) : ci(clause), rev(revision) {}
  constexpr explicit Wait(Routine::SpecialIndex code) : ci(static_cast<uint8_t>(code)) {}

  /// Until the predicate answers true, tested every Update.
  template <Routine::Predicate F>
  Wait(F predicate) : Wait(FromPredicate(std::move(predicate))) {}

  /// Until the selector names a state other than the current one, tested every Update; the routine then jumps there.
  template <Routine::Selector F>
  Wait(F selector) : Wait(FromSelector([selector]() mutable { return static_cast<int>(selector()); })) {}

  /// The routine jumps to the state once this wait is met.
  template <Routine::IntOrEnum T>
  Wait Goto(T id, bool allowGotoLatest = true) const {
    return SetGoto(static_cast<int>(id), allowGotoLatest);
  }
  /// Keeps this wait only if the current state is one of the bits of `states`.
  Wait RestrictToGotos(int states) const;
  /// The routine starts skipping once this wait is met.
  Wait ThenSkip() const;
  /// Keeps an operator's wait from being merged into the next operator, so that it can be asked afterwards.
  Wait Isolate() const;

  // To be asked right after the yield: the next wait that is built reuses the slot.
  bool met() const;
  uint16_t tally() const;
  uint16_t total() const;
  float tallySeconds() const;

  bool isSpecial() const { return ci >= static_cast<uint8_t>(Routine::SpecialIndex::START); }
  bool operator==(const Wait&) const = default;
  uint32_t GetHashCode() const;
  std::string ToString() const;

  uint8_t ci;
  uint8_t rev = 0;

 private:
  static Wait FromPredicate(std::function<bool()> predicate);
  static Wait FromSelector(std::function<int()> selector);
  Wait SetGoto(int id, bool allowGotoLatest) const;
};

inline constexpr Wait Wait::None{Routine::SpecialIndex::WaitNone};
inline constexpr Wait Wait::PreMet{Routine::SpecialIndex::WaitPreMet};
inline constexpr Wait Wait::Forever{Routine::SpecialIndex::WaitForever};

Wait operator|(Wait a, Wait b);        ///< Either.
Wait operator&(Wait a, Wait b);        ///< Both.
Wait operator+(Wait a, Wait b);        ///< The first, then the second.
Wait operator*(Wait wait, int times);  ///< So many times over.

/// The wait, if the current state is one of the bits of `states`.
template <Routine::IntOrEnum T>
Wait operator&(T states, Wait wait) {
  return wait.RestrictToGotos(static_cast<int>(states));
}
