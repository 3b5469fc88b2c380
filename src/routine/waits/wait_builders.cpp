/*
 * Builds the clauses behind `Wait::For()` and `Wait::Until()`. The builders end in `Build`, which
 * declines where no wait can be built, answers `PreMet` when nothing is left to wait for, and
 * otherwise takes a clause and has a lambda fill in what its kind needs. What wakes the clause is
 * settled on the way: the caller's `check`, the observed value or event, the default update, or no
 * event at all when the owner steps the routine.
 */
#include "routine/waits/wait_builders.h"

#include "routine/core/panic.h"
#include "routine/events/skein_behaviour_time.h"
#include "routine/waits/wait_client.h"

namespace {

using Clause = Skein::Clause;
using Type = Clause::Type;

/// What every builder does: decline, count a condition that `holdsNow`, or take a clause and `fill` it.
template <class HoldsNow, class Fill>
Wait Build(Type type, const WaitOptions& options, HoldsNow holdsNow, Fill fill) {
  if (!WaitClient::canBuild()) return Wait::None;
  int total = options.total;
  // `holdsNow` may run the caller's predicate, so it is called only when the option asks for it
  // and something is left to count. A total of 3 that holds now leaves 2 for the clause; a total
  // of 1 leaves 0, and no clause is taken.
  if (total != 0 && options.allowPreMetNow && holdsNow()) --total;
  if (total == 0) return Wait::PreMet;

  const Wait wait = WaitClient::Take(type, total, options.allowPreMetLater);
  Clause& clause = *WaitClient::Find(wait);
  fill(clause);
  // Asked only after `fill`, which is what gives the clause its event and its condition.
  if (clause.isPolled()) Panic::Skein::ValidateHasOwner();
  return wait;
}

bool Never() { return false; }

/// Without a frame driver, a routine that has an owner is stepped by it.
bool IsSteppedByOwner(bool asCoroutine) {
  // The routine is dereferenced here unless `asCoroutine` is set, so callers must first make sure
  // that one is running.
  return asCoroutine || (!SkeinBehaviourTime::anyExist() && WaitClient::routine()->owner());
}

EventRef WakeUpEvent(const WaitOptions& options) {
  // A bound `check` wins even over `asCoroutine`. Without one, the empty reference means that no
  // event wakes the clause and the owner's stepping has to test it.
  if (options.check.isBound()) return options.check;
  return IsSteppedByOwner(options.asCoroutine) ? EventRef() : EventRef(SkeinEvent::onDefaultUpdate());
}

WaitOptions WokenBy(const SkeinEvent& event, WaitOptions options) {
  // A `check` given by the caller is kept; the event only fills the gap. `options` is a copy, so
  // the caller's own stay as they were.
  if (!options.check.isBound()) options.check = event;
  return options;
}

Wait WaitForTime(Type type, float seconds, WaitOptions options) {
  // Zero seconds makes `Build` answer `PreMet` whatever total was asked for. For other durations
  // `Never` keeps `allowPreMetNow` from counting anything, since no time has passed yet.
  if (seconds == 0) options.total = 0;
  return Build(type, options, Never, [&](Clause& clause) {
    clause.event = WakeUpEvent(options);
    clause.s.seconds.totalSecs = seconds;
  });
}

}  // namespace

namespace Routine::Detail {

bool CanBuildWaits() { return WaitClient::canBuild(); }

Wait WaitForSkeinValue(const SkeinValueBase& observed, int targetID, ValueTest test, bool holds,
                       const WaitOptions& options) {
  return Build(
      Type::ForSkeinValue, options, [&] { return holds; },
      [&](Clause& clause) {
        clause.skVal = observed;
        // With `asCoroutine` and no `check`, this assigns the empty reference on purpose, leaving
        // the test to the owner's steps. Otherwise the value's own event wakes the clause unless a
        // `check` replaces it.
        clause.event = options.check.isBound() || options.asCoroutine ? options.check : observed;
        // The target goes to one side only. `Greater` arrives with `enter` true and comparison 1,
        // so it sets the enter ID and an enter comparison of 1; `Exitted` sets the exit ID with
        // comparison 0.
        auto& wanted = clause.s.fsv;
        (test.enter ? wanted.enterValueID : wanted.exitValueID) = targetID;
        (test.enter ? wanted.enterValueComparison : wanted.exitValueComparison) = static_cast<int8_t>(test.comparison);
      });
}

Wait WaitForSwitch(const SkeinValueBase& observed, int leftID, int enteredID, const WaitOptions& options) {
  const auto isSwitching = [&] { return observed.exitValueID() == leftID && observed.enterValueID() == enteredID; };
  return Build(Type::ForSkeinValue, options, isSwitching, [&](Clause& clause) {
    clause.skVal = observed;
    clause.event = observed;
    // Both sides are set, so a single change has to leave the one value and enter the other. The
    // comparisons, not named here, take their defaults.
    clause.s.fsv = {.enterValueID = enteredID, .exitValueID = leftID};
  });
}

Wait WaitUntilArgChange(std::optional<int> arg, std::optional<primitive> waitID, const WaitOptions& options) {
  return Build(
      Type::UntilArgChange, options, [&] { return WaitClient::IsArgChange(arg, waitID); },
      [&](Clause& clause) {
        // An empty `arg` stands for any argument, and an empty `waitID` for any value given to it.
        clause.s.arg = arg;
        clause.s.valWaitID = waitID;
      });
}

Wait WaitUntilTriggered(std::optional<int> arg, const WaitOptions& options) {
  return Build(
      Type::UntilTriggered, options, [&] { return WaitClient::IsTrigger(arg); },
      [&](Clause& clause) { clause.s.arg = arg; });
}

Wait WaitForSelector(std::function<int()> selector, const SelectorOptions& options) {
  // The total stays at its default of 1 and `allowPreMetNow` stays off, so `Build` cannot answer
  // `PreMet` and the selector is not called while the wait is built.
  const WaitOptions once{
      .allowPreMetLater = options.allowPreMetLater, .check = options.check, .asCoroutine = options.asCoroutine};
  return Build(Type::GotoSelector, once, Never, [&](Clause& clause) {
    clause.event = WakeUpEvent(once);
    clause.gotoSelector = std::move(selector);
    clause.s.allowLatest = options.allowGotoLatest;
  });
}

}  // namespace Routine::Detail

Wait Wait::IFor::Updates(int total, WaitOptions options) const {
  // Has to come before `IsSteppedByOwner`, which reads the routine's owner.
  if (!WaitClient::routine()) return None;
  options.total = total;
  // Where events drive the routine, `Updates(3)` is a wait for three default update events. Where
  // its owner steps it, the clause has no event and nothing to fill in.
  if (!IsSteppedByOwner(options.asCoroutine)) return Until().Happening(SkeinEvent::onDefaultUpdate(), options);
  return Build(Type::ForCoroutineUpdate, options, WaitClient::IsCoroutineUpdate, [](Clause&) {});
}

Wait Wait::IFor::LateUpdates(int total, WaitOptions options) const {
  // The argument replaces whatever total the options carried, so `LateUpdates(0)` is `PreMet`.
  options.total = total;
  return Until().Happening(SkeinEvent::onDefaultLateUpdate(), options);
}

Wait Wait::IFor::FixedUpdates(int total, WaitOptions options) const {
  options.total = total;
  return Until().Happening(SkeinEvent::onDefaultFixedUpdate(), options);
}

Wait Wait::IFor::Seconds(float seconds, const WaitOptions& options) const {
  return WaitForTime(Type::ForSeconds, seconds, options);
}

Wait Wait::IFor::RealSeconds(float seconds, const WaitOptions& options) const {
  return WaitForTime(Type::ForRealSeconds, seconds, options);
}

Wait Wait::IFor::Value(const SkeinCondition& condition, bool value, const WaitOptions& options) const {
  return Build(
      Type::ForCondValue, options, [&] { return condition.isTrue() == value; },
      [&](Clause& clause) {
        clause.event = WakeUpEvent(options);
        clause.cond = &condition;
        clause.s.value = value;
      });
}

Wait Wait::IFor::Value(std::function<bool()> predicate, bool value, const WaitOptions& options) const {
  // Calling an empty `std::function` throws, so one is turned away before anything can test it.
  if (!predicate) return None;
  return Build(
      Type::ForFuncValue, options, [&] { return predicate() == value; },
      [&](Clause& clause) {
        clause.event = WakeUpEvent(options);
        // Moving is possible only because `Build` has finished with `holdsNow`, which uses the
        // same predicate by reference, before it calls this lambda.
        clause.func = std::move(predicate);
        clause.s.value = value;
      });
}

Wait Wait::IUntil::Happening(const EventRef& event, const WaitOptions& options) const {
  return Build(
      Type::UntilEvent, options, [&] { return event->happening().isTrue(); },
      [&](Clause& clause) {
        if (!event) Panic::Skein::ValidateEvent(*WaitClient::routine(), nullptr);
        clause.event = event;
      });
}

Wait Wait::IUntil::True(const SkeinCondition& condition, const WaitOptions& options) const {
  return For().Value(condition, true, options);
}
Wait Wait::IUntil::False(const SkeinCondition& condition, const WaitOptions& options) const {
  return For().Value(condition, false, options);
}
Wait Wait::IUntil::True(std::function<bool()> predicate, const WaitOptions& options) const {
  return For().Value(std::move(predicate), true, options);
}
Wait Wait::IUntil::False(std::function<bool()> predicate, const WaitOptions& options) const {
  return For().Value(std::move(predicate), false, options);
}

// A flag's own changes wake these, even where the routine would otherwise be stepped by its owner.

Wait Wait::IUntil::True(const SkeinValue<bool>& observed, const WaitOptions& options) const {
  // Filling in `check` matters when `asCoroutine` is set: `WaitForSkeinValue` would otherwise take
  // the empty `check` instead of the flag's event.
  return For().Value(observed, true, WokenBy(observed, options));
}

Wait Wait::IUntil::False(const SkeinValue<bool>& observed, const WaitOptions& options) const {
  return For().Value(observed, false, WokenBy(observed, options));
}
