#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/frame_allocator.h"

/// Names a started task. It is false once that task has ended or been stopped.
class TaskHandle {
 public:
  TaskHandle() = default;
  TaskHandle(std::nullptr_t) {}
  explicit operator bool() const;
  bool operator==(const TaskHandle&) const = default;

 private:
  friend class TaskScheduler;
  uint32_t _slot = 0;
  uint32_t _generation = 0;
};

/// A small timed sequence that belongs to a component, written as a member coroutine that takes its parameters by
/// value:
///
///   Task Lantern::Flicker(float seconds) {
///     _light->setEnabled(false);
///     co_yield Task::Seconds(seconds);
///     _light->setEnabled(true);
///   }
///   _flicker = StartTask(Flicker(0.5f));
///
/// It runs to its first wait inside StartTask, and ends when its object is deactivated. Besides the waits below it can
/// yield a TaskHandle, to wait for that task, or another Task, which then runs as a part of this one.
class [[nodiscard]] Task {
 public:
  struct Pause {
    enum class Kind : uint8_t { Frame, EndOfFrame, FixedStep, Seconds, RealSeconds, Condition, Task, Inner };
    Kind kind = Kind::Frame;
    double until = 0.0;
    TaskHandle task{};
    std::function<bool()> condition{};
  };

  static Pause NextFrame() { return {}; }
  static Pause EndOfFrame() { return {Pause::Kind::EndOfFrame}; }
  static Pause FixedStep() { return {Pause::Kind::FixedStep}; }
  static Pause Seconds(float seconds);
  static Pause RealSeconds(float seconds);
  /// Goes straight on when the condition already holds, and otherwise tests it every frame.
  static Pause Until(std::function<bool()> condition) {
    return {Pause::Kind::Condition, 0.0, {}, std::move(condition)};
  }
  static Pause While(std::function<bool()> condition);

  struct promise_type;
  using Frame = std::coroutine_handle<promise_type>;

  Task() = default;
  Task(Task&& other) noexcept : _frame(std::exchange(other._frame, nullptr)) {}
  Task& operator=(Task other) noexcept {
    std::swap(_frame, other._frame);
    return *this;
  }
  ~Task() {
    if (_frame) _frame.destroy();
  }

  /// Whether there is a coroutine behind it. Starting an empty task does nothing.
  explicit operator bool() const { return bool(_frame); }

 private:
  friend class TaskScheduler;
  explicit Task(Frame frame) : _frame(frame) {}

  Frame _frame;
};

struct Task::promise_type : FrameAllocator {
  Pause pause{};
  Task inner;

  Task get_return_object() { return Task(Frame::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { throw; }

  std::suspend_always yield_value(Pause next) {
    pause = std::move(next);
    return {};
  }
  std::suspend_always yield_value(TaskHandle other) { return yield_value(Pause{Pause::Kind::Task, 0.0, other}); }
  std::suspend_always yield_value(Task part) {
    inner = std::move(part);
    return yield_value(Pause{Pause::Kind::Inner});
  }
};
