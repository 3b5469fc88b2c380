#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "routine/events/skein_condition.h"
#include "routine/events/skein_value.h"
#include "routine/waits/wait.h"
#include "routine/waits/wait_id.h"

/// What the wait builders share. Without a pre-met option, a wait whose condition already holds still lasts until it is
/// next tested.
struct WaitOptions {
  int total = 1;                  ///< How many times it must be met.
  bool allowPreMetNow = false;    ///< Holding while the wait is built counts as the first time.
  bool allowPreMetLater = false;  ///< It is also tested at the moment it is yielded.
  EventRef check{};               ///< Tests it when this event happens, instead of at every Update.
  bool asCoroutine = false;       ///< Has the routine's owner step the routine every frame, instead of any event.
};

struct SelectorOptions {
  bool allowPreMetLater = false;
  bool allowGotoLatest = false;  ///< Naming the current state starts that state again.
  EventRef check{};
  bool asCoroutine = false;
};

namespace Routine::Detail {

/// How a value wait relates an observed value to its target.
struct ValueTest {
  bool enter = true;
  int comparison = 0;
};

bool CanBuildWaits();
Wait WaitForSkeinValue(const SkeinValueBase& observed, int targetID, ValueTest test, bool holds,
                       const WaitOptions& options);
Wait WaitForSwitch(const SkeinValueBase& observed, int leftID, int enteredID, const WaitOptions& options);
Wait WaitUntilArgChange(std::optional<int> arg, std::optional<primitive> waitID, const WaitOptions& options);
Wait WaitUntilTriggered(std::optional<int> arg, const WaitOptions& options);
Wait WaitForSelector(std::function<int()> selector, const SelectorOptions& options);

/// A value is declared on the observed value only once a clause is to be built for it.
template <class T>
Wait WaitForValue(const SkeinValue<T>& observed, const T& target, ValueTest test, const WaitOptions& options) {
  if (!CanBuildWaits()) return Wait::None;
  const bool holds = options.allowPreMetNow && test.enter && observed.CompareTo(target) == test.comparison;
  if (options.total == 0 || (options.total == 1 && holds)) return Wait::PreMet;
  return WaitForSkeinValue(observed, observed.Declare(target), test, holds, options);
}

/// Waits that the observed value itself wakes, whatever the caller asks.
inline WaitOptions WokenByTheValue(WaitOptions options) {
  options.check = {};
  options.asCoroutine = false;
  return options;
}

}  // namespace Routine::Detail

/// The builders of `Wait::For()`.
class Wait::IFor {
 public:
  Wait Updates(int total, WaitOptions options = {}) const;
  Wait LateUpdates(int total, WaitOptions options = {}) const;
  Wait FixedUpdates(int total, WaitOptions options = {}) const;

  /// Game time, which stands still at time scale 0.
  Wait Seconds(float seconds, const WaitOptions& options = {}) const;
  Wait RealSeconds(float seconds, const WaitOptions& options = {}) const;

  /// The condition must outlive the wait.
  Wait Value(const SkeinCondition& condition, bool value, const WaitOptions& options = {}) const;
  Wait Value(std::function<bool()> predicate, bool value, const WaitOptions& options = {}) const;
  template <class T>
  Wait Value(const SkeinValue<T>& observed, const std::type_identity_t<T>& value,
             const WaitOptions& options = {}) const {
    return Routine::Detail::WaitForValue(observed, value, {}, options);
  }

  template <Routine::Selector F>
  Wait GotoSelector(F selector, const SelectorOptions& options = {}) const {
    return Routine::Detail::WaitForSelector([selector]() mutable { return static_cast<int>(selector()); }, options);
  }

  /// Until a setter gives the routine's argument this value. What the argument holds already does not count.
  template <class T>
  Wait ArgValue(int arg, const T& value, const WaitOptions& options = {}) const {
    return Routine::Detail::WaitUntilArgChange(arg, Routine::WaitIDOf(value), options);
  }
  template <class T>
  Wait ArgValueWithID(int arg, const T& value, std::optional<primitive> id, const WaitOptions& options = {}) const {
    return Routine::Detail::WaitUntilArgChange(arg, id ? *id : Routine::WaitIDOf(value), options);
  }

  Wait Any(Wait a, Wait b) const { return a | b; }
  Wait All(Wait a, Wait b) const { return a & b; }
  Wait Sequence(Wait a, Wait b) const { return a + b; }
  Wait Total(Wait wait, int multiple) const { return wait * multiple; }
};

/// The builders of `Wait::Until()`.
class Wait::IUntil {
  template <class T>
  using Target = const std::type_identity_t<T>&;

 public:
  Wait Happening(const EventRef& event, const WaitOptions& options = {}) const;

  Wait True(const SkeinCondition& condition, const WaitOptions& options = {}) const;
  Wait False(const SkeinCondition& condition, const WaitOptions& options = {}) const;
  Wait True(std::function<bool()> predicate, const WaitOptions& options = {}) const;
  Wait False(std::function<bool()> predicate, const WaitOptions& options = {}) const;
  Wait True(const SkeinValue<bool>& observed, const WaitOptions& options = {}) const;
  Wait False(const SkeinValue<bool>& observed, const WaitOptions& options = {}) const;

  template <class T>
  Wait Entered(const SkeinValue<T>& observed, Target<T> value, const WaitOptions& options = {}) const {
    return Routine::Detail::WaitForValue(observed, value, {}, Routine::Detail::WokenByTheValue(options));
  }
  template <class T>
  Wait Exitted(const SkeinValue<T>& observed, Target<T> value, const WaitOptions& options = {}) const {
    return Routine::Detail::WaitForValue(observed, value, {.enter = false}, Routine::Detail::WokenByTheValue(options));
  }
  template <class T>
  Wait Greater(const SkeinValue<T>& observed, Target<T> value, const WaitOptions& options = {}) const {
    return Routine::Detail::WaitForValue(observed, value, {.comparison = 1}, options);
  }
  template <class T>
  Wait Smaller(const SkeinValue<T>& observed, Target<T> value, const WaitOptions& options = {}) const {
    return Routine::Detail::WaitForValue(observed, value, {.comparison = -1}, options);
  }
  /// Until one change leads from the first value to the second.
  template <class T>
  Wait Switched(const SkeinValue<T>& observed, Target<T> left, Target<T> entered,
                const WaitOptions& options = {}) const {
    if (!Routine::Detail::CanBuildWaits()) return Wait::None;
    if (options.total == 0) return Wait::PreMet;
    const int leftID = observed.Declare(left);
    return Routine::Detail::WaitForSwitch(observed, leftID, observed.Declare(entered), options);
  }
  Wait Changed(const SkeinValueBase& observed, const WaitOptions& options = {}) const {
    return Happening(observed, options);
  }

  Wait Triggered(const WaitOptions& options = {}) const { return Routine::Detail::WaitUntilTriggered({}, options); }
  template <Routine::IntOrEnum T>
  Wait Triggered(T arg, const WaitOptions& options = {}) const {
    return Routine::Detail::WaitUntilTriggered(static_cast<int>(arg), options);
  }

  /// Until a setter is used on any argument of the routine, or on the one with this index.
  Wait ArgChange(const WaitOptions& options = {}) const { return Routine::Detail::WaitUntilArgChange({}, {}, options); }
  Wait ArgChange(int arg, const WaitOptions& options = {}) const {
    return Routine::Detail::WaitUntilArgChange(arg, {}, options);
  }
};

inline Wait::IUntil Wait::Until() { return {}; }
inline Wait::IFor Wait::For() { return {}; }
