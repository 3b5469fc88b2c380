#pragma once

#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "routine/core/skein.h"
#include "routine/waits/wait_id.h"

namespace Routine::Detail {

/// An argument in the routine's state object, and the default that it had when the routine was made.
template <class T>
class ArgumentSlot {
 public:
  void Bind(T& slot) {
    _slot = &slot;
    _default = slot;
  }
  /// An argument that the state object keeps no field for: writes go nowhere, and it reads as its type's none.
  void Unbind() { _slot = nullptr; }
  bool stored() const { return _slot != nullptr; }
  void Reset() {
    if (_slot) *_slot = _default;
  }
  T& value() const { return _slot ? *_slot : _none; }

 private:
  T* _slot = nullptr;
  T _default{};
  mutable T _none{};
};

template <>
class ArgumentSlot<Absent> {
 public:
  void Reset() {}
};

}  // namespace Routine::Detail

/// A routine with typed arguments and a typed result. Game code holds it as an `ISkein` or `ISkeinReturn`.
template <class AT0, class AT1, class AT2, class AT3, class RT>
class Skein4R final : public Skein {
  using StartOptions = Routine::StartOptions;
  using CallOptions = Routine::CallOptions;

 public:
  template <class... Slots>
  Skein4R(Parts parts, const Routine::CreateOptions& options, std::tuple<Slots&...> slots)
      : Skein(std::move(parts), options) {
    [&]<size_t... Index>(std::index_sequence<Index...>) {
      (Bind<Index>(std::get<Index>(slots)), ...);
    }(std::index_sequence_for<Slots...>{});
  }

  // Arguments that a start or call leaves out take their defaults.

  using Skein::Start;
  Wait Start(AT0 a0, const StartOptions& options = {}) { return LaunchWith(options, a0); }
  Wait Start(AT0 a0, AT1 a1, const StartOptions& options = {}) { return LaunchWith(options, a0, a1); }
  Wait Start(AT0 a0, AT1 a1, AT2 a2, const StartOptions& options = {}) { return LaunchWith(options, a0, a1, a2); }
  Wait Start(AT0 a0, AT1 a1, AT2 a2, AT3 a3, const StartOptions& options = {}) {
    return LaunchWith(options, a0, a1, a2, a3);
  }

  using Skein::Call;
  Wait Call(AT0 a0, const CallOptions& options = {}) { return LaunchWith(options, a0); }
  Wait Call(AT0 a0, AT1 a1, const CallOptions& options = {}) { return LaunchWith(options, a0, a1); }
  Wait Call(AT0 a0, AT1 a1, AT2 a2, const CallOptions& options = {}) { return LaunchWith(options, a0, a1, a2); }
  Wait Call(AT0 a0, AT1 a1, AT2 a2, AT3 a3, const CallOptions& options = {}) {
    return LaunchWith(options, a0, a1, a2, a3);
  }

  void ResetArgs() override {
    std::apply([](auto&... argument) { (argument.Reset(), ...); }, _arguments);
  }

  const AT0& arg0() const { return Argument<0>(); }
  const AT1& arg1() const { return Argument<1>(); }
  const AT2& arg2() const { return Argument<2>(); }
  const AT3& arg3() const { return Argument<3>(); }

  // A setter wakes the routine's argument waits. It is ignored while the routine is stopped, completed or executing.

  void SetArg0(AT0 value, std::optional<primitive> waitID = {}) { SetArg<0>(std::move(value), waitID, false); }
  void SetArg1(AT1 value, std::optional<primitive> waitID = {}) { SetArg<1>(std::move(value), waitID, false); }
  void SetArg2(AT2 value, std::optional<primitive> waitID = {}, bool forceExecuting = false) {
    SetArg<2>(std::move(value), waitID, forceExecuting);
  }
  void SetArg3(AT3 value, std::optional<primitive> waitID = {}) { SetArg<3>(std::move(value), waitID, false); }

  /// A routine without a result answers the zero value.
  const RT& peekReturnValue() const {
    static const RT none{};
    return _result ? _result->value : none;
  }
  /// Leaves the result type's zero value behind.
  RT popReturnValue() { return _result ? std::exchange(_result->value, RT{}) : RT{}; }

 private:
  template <size_t Index, class T>
  void Bind(T& slot) {
    if (support().slots.at(Index).address)
      std::get<Index>(_arguments).Bind(slot);
    else
      std::get<Index>(_arguments).Unbind();
  }
  template <size_t>
  void Bind(Routine::Return<RT>& slot) {
    _result = &slot;
  }

  template <size_t Index>
  auto& Argument() const {
    return std::get<Index>(_arguments).value();
  }

  template <class Options, class... Given>
  Wait LaunchWith(const Options& options, Given&... given) {
    if (TakesArguments(options)) {
      ResetArgs();
      [&]<size_t... Index>(std::index_sequence<Index...>) {
        ((std::get<Index>(_arguments).stored() ? void(Argument<Index>() = std::move(given)) : void()), ...);
      }(std::index_sequence_for<Given...>{});
    }
    return Launch(options);
  }

  template <size_t Index, class T>
  void SetArg(T value, std::optional<primitive> waitID, bool forceExecuting) {
    if (!running() || (executing() && !forceExecuting)) return;
    const primitive id = waitID ? *waitID : Routine::WaitIDOf(value);
    // An argument without a field keeps nothing, but its waits still hear of the change.
    if (std::get<Index>(_arguments).stored()) Argument<Index>() = std::move(value);
    AnnounceArgChange(Index, id);
  }

  template <class T>
  using Slot = Routine::Detail::ArgumentSlot<T>;

  std::tuple<Slot<AT0>, Slot<AT1>, Slot<AT2>, Slot<AT3>> _arguments;
  Routine::Return<RT>* _result = nullptr;
};
