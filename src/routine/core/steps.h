#pragma once

#include <coroutine>
#include <utility>

#include "engine/core/frame_allocator.h"
#include "routine/core/yield.h"

namespace Routine {

/// The coroutine of a routine's body or of one of its sections. Yielding other `Steps` runs them in place, so that a
/// long body can be split into functions.
class [[nodiscard]] Steps {
 public:
  struct promise_type;

  Steps() = default;
  Steps(Steps&& other) noexcept : _frame(std::exchange(other._frame, {})) {}
  Steps& operator=(Steps other) noexcept {
    std::swap(_frame, other._frame);
    return *this;
  }
  ~Steps() {
    if (_frame) _frame.destroy();
  }

  explicit operator bool() const { return bool(_frame); }

  /// Runs to the next yield. False when the steps have run out; what the body throws passes through.
  bool Advance(Yield& yielded);

 private:
  explicit Steps(std::coroutine_handle<promise_type> frame) : _frame(frame) {}

  std::coroutine_handle<promise_type> _frame;
};

struct Steps::promise_type : FrameAllocator {
  Steps get_return_object() { return Steps(std::coroutine_handle<promise_type>::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { throw; }

  std::suspend_always yield_value(Yield value) {
    yielded = value;
    return {};
  }
  std::suspend_always yield_value(Steps&& steps) {
    inner = std::move(steps);
    return {};
  }

  Yield yielded;
  Steps inner;
};

}  // namespace Routine
