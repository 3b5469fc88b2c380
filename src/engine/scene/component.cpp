/*
 * Gives components their switch, their tasks and their delayed calls, mostly by handing the work
 * to Lifecycle and TaskScheduler. Tasks and delayed calls are both coroutines owned by a
 * component, but are started under different kinds, so that deactivation and the Stop and Cancel
 * methods can tell them apart. SetHooks prepares what Lifecycle and TypeQuery later look up by
 * class.
 */
#include "engine/scene/component.h"

#include "engine/core/log.h"
#include "engine/fields/reflect.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/task_scheduler.h"

// Without a factory, AddComponent throws for the bare base type and ObjectBuilder::NewComponent
// returns null.
REFLECT(Component) { table.createObject = nullptr; }

namespace {

// Parameters are by value because the coroutine outlives its caller. Without an interval it ends
// after one call.
Task DelayedCall(float delay, std::optional<float> interval, std::function<void()> action) {
  co_yield Task::Seconds(delay);
  action();
  while (interval) {
    co_yield Task::Seconds(*interval);
    action();
  }
}

}  // namespace

void Component::setEnabled(bool enabled) {
  _enabled = enabled;
  Lifecycle::RefreshEnabled(*this);
}

TaskHandle Component::StartTask(Task task, std::string_view name) {
  if (!task || _engineState.dying) return {};
  // CallAfter and CallRepeating have no such check: deactivation stops only Kind::Task.
  if (!activeInHierarchy()) {
    Log::Error(this, "A task of {0} could not be started because its object is inactive", typeInfo().name);
    return {};
  }
  return TaskScheduler::Start(*this, std::move(task), name, TaskScheduler::Kind::Task);
}

void Component::StopTask(TaskHandle task) { TaskScheduler::Stop(task); }
void Component::StopTask(std::string_view name) { TaskScheduler::Stop(*this, TaskScheduler::Kind::Task, name); }
void Component::StopAllTasks() { TaskScheduler::Stop(*this, TaskScheduler::Kind::Task); }

TaskHandle Component::CallAfter(float seconds, std::function<void()> action, std::string_view name) {
  if (_engineState.dying) return {};
  return TaskScheduler::Start(*this, DelayedCall(seconds, std::nullopt, std::move(action)), name,
                              TaskScheduler::Kind::DelayedCall);
}

TaskHandle Component::CallRepeating(float firstAfter, float interval, std::function<void()> action,
                                    std::string_view name) {
  if (_engineState.dying) return {};
  return TaskScheduler::Start(*this, DelayedCall(firstAfter, interval, std::move(action)), name,
                              TaskScheduler::Kind::DelayedCall);
}

void Component::CancelCalls(std::string_view name) {
  TaskScheduler::Stop(*this, TaskScheduler::Kind::DelayedCall, name);
}

void Component::SetHooks(std::initializer_list<bool> overridden) {
  int bit = 0;
  // The list must follow the order of Hook, since a position becomes a bit: {false, true, true}
  // sets bits 1 and 2, which makes 6, and Overrides(Hook::Update) reads bit 1.
  for (const bool isOverridden : overridden) _hooks |= isOverridden << bit++;

  static auto* classIndices = new std::unordered_map<const TypeInfo*, uint16_t>;
  // A new class gets the count of classes so far, a known one keeps its number: 0, 1, 2 and so on
  // without holes, which lets TypeQuery use it as a vector index.
  _engineState.classIndex = classIndices->try_emplace(&typeInfo(), classIndices->size()).first->second;
}
