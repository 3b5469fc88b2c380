#pragma once

#include <string_view>

#include "engine/scene/task.h"

class Component;

/// Runs the components' tasks and delayed calls, in the order they were started. Internal to the engine.
class TaskScheduler {
 public:
  enum class Kind { Task, DelayedCall };
  enum class Moment { AfterPhysics, AfterUpdate, EndOfFrame };

  static TaskHandle Start(Component& owner, Task task, std::string_view name, Kind kind);
  static void Stop(TaskHandle task);
  /// An empty name stands for all of that kind.
  static void Stop(Component& owner, Kind kind, std::string_view name = {});
  static bool IsRunning(TaskHandle task);

  static void ResumeDue(Moment moment);

 private:
  struct Slot;
  struct State;
  static State& state();
  static bool IsDue(Slot& slot, Moment moment);
  static void Resume(uint32_t index, Moment moment, bool onlyIfDue);
  static bool RunToNextWait(Slot& slot);
  static void Release(uint32_t index);
};
