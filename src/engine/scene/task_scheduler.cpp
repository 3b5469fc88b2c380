/*
 * Runs components' coroutines in reusable slots and resumes them when their waits are over. Start
 * puts a task into a slot and runs it to its first wait at once; after that ResumeDue goes through
 * the tasks in start order, and Resume runs the due ones on to their next wait. A handle pairs a
 * slot with a generation, which Release raises, so old handles turn false before the slot is used
 * again. The state is shared and has no lock, so calls must come from one thread.
 */
#include "engine/scene/task_scheduler.h"

#include <deque>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/scene_object.h"

using PauseKind = Task::Pause::Kind;

struct TaskScheduler::Slot {
  Task task;
  Task::Pause pause;
  int pausedInFrame = 0;
  uint32_t generation = 1;
  bool isExecuting = false;
  bool isStopped = false;  ///< While executing: its frame must last until it gives control back.
  Kind kind = Kind::Task;
  Ref<Component> owner;
  std::string name;
};

struct TaskScheduler::State {
  // A deque, because a running task may start another: adding a slot at the end leaves references
  // to the others valid, and Resume holds one during the whole run.
  std::deque<Slot> slots;
  std::vector<uint32_t> freeSlots;
  std::vector<TaskHandle> order;
};

TaskScheduler::State& TaskScheduler::state() {
  static auto* state = new State;
  return *state;
}

TaskHandle::operator bool() const { return TaskScheduler::IsRunning(*this); }

Task::Pause Task::Seconds(float seconds) {
  return {PauseKind::Seconds, Time::timeAsDouble() + static_cast<double>(seconds)};
}

Task::Pause Task::RealSeconds(float seconds) {
  return {PauseKind::RealSeconds, Time::realTimeAsDouble() + static_cast<double>(seconds)};
}

Task::Pause Task::While(std::function<bool()> condition) {
  return Until([condition = std::move(condition)] { return !condition(); });
}

TaskHandle TaskScheduler::Start(Component& owner, Task task, std::string_view name, Kind kind) {
  State& all = state();
  if (all.freeSlots.empty()) {
    all.freeSlots.push_back(static_cast<uint32_t>(all.slots.size()));
    all.slots.emplace_back();
  }
  TaskHandle handle;
  handle._slot = all.freeSlots.back();
  all.freeSlots.pop_back();

  Slot& slot = all.slots[handle._slot];
  handle._generation = slot.generation;
  slot.task = std::move(task);
  slot.kind = kind;
  slot.owner = &owner;
  slot.name = name;
  all.order.push_back(handle);
  std::erase_if(owner._engineState.tasks, [](TaskHandle earlier) { return !earlier; });
  owner._engineState.tasks.push_back(handle);

  Resume(handle._slot, Moment::AfterUpdate, false);
  return handle;
}

bool TaskScheduler::IsRunning(TaskHandle task) {
  if (task._generation == 0) return false;
  const Slot& slot = state().slots[task._slot];
  return slot.generation == task._generation && !slot.isStopped;
}

void TaskScheduler::Stop(TaskHandle task) {
  if (!task) return;
  Slot& slot = state().slots[task._slot];
  slot.isStopped = true;
  // A coroutine must not be destroyed while it runs, so a task that stops itself is just marked,
  // and Resume releases it once it gives control back.
  if (!slot.isExecuting) Release(task._slot);
}

void TaskScheduler::Stop(Component& owner, Kind kind, std::string_view name) {
  const std::vector<TaskHandle>& tasks = owner._engineState.tasks;
  for (size_t index = 0; index < tasks.size(); ++index) {
    const Slot& slot = state().slots[tasks[index]._slot];
    // The handle may be stale and its slot taken by another owner's task. A match then leads to
    // nothing, as Stop finds a different generation.
    if (slot.kind == kind && (name.empty() || slot.name == name)) Stop(tasks[index]);
  }
}

void TaskScheduler::ResumeDue(Moment moment) {
  State& all = state();
  if (moment == Moment::AfterUpdate) std::erase_if(all.order, [](TaskHandle task) { return !task; });
  // The count is taken beforehand: a task started during this pass has already run to its first
  // wait and is left for the next pass.
  for (size_t index = 0, count = all.order.size(); index < count; ++index) {
    const TaskHandle task = all.order[index];
    if (task) Resume(task._slot, moment, true);
  }
}

bool TaskScheduler::IsDue(Slot& slot, Moment moment) {
  const Task::Pause& pause = slot.pause;
  if (moment == Moment::AfterPhysics) return pause.kind == PauseKind::FixedStep;
  if (moment == Moment::EndOfFrame) return pause.kind == PauseKind::EndOfFrame;
  if (slot.pausedInFrame == Time::frameCount()) return false;

  // Frame times are rounded, so a wait of a whole number of frames would otherwise often take one more.
  constexpr double tolerance = 1e-6;
  switch (pause.kind) {
    case PauseKind::Frame: return true;
    // With until at 1.5, a clock at 1.4999995 counts as due, since the tolerance lifts it to
    // 1.5000005.
    case PauseKind::Seconds: return !(Time::timeAsDouble() + tolerance < pause.until);
    case PauseKind::RealSeconds: return !(Time::realTimeAsDouble() + tolerance < pause.until);
    case PauseKind::Condition: return pause.condition();
    case PauseKind::Task: return !pause.task;
    default: return false;
  }
}

void TaskScheduler::Resume(uint32_t index, Moment moment, bool onlyIfDue) {
  Slot& slot = state().slots[index];
  if (slot.isExecuting) return;
  bool goesOn = false;
  slot.isExecuting = true;
  // IsDue runs inside the guard too, because a condition is the task's own code and may throw or
  // stop the task. If Guarded takes up a throw, goesOn is still false and the task is released.
  Guarded(slot.owner.get(), [&] { goesOn = (onlyIfDue && !IsDue(slot, moment)) || RunToNextWait(slot); });
  slot.isExecuting = false;
  if (!goesOn || slot.isStopped) Release(index);
}

bool TaskScheduler::RunToNextWait(Slot& slot) {
  while (!slot.isStopped) {
    // The chain is walked anew on each pass, because the last resume may have added a part or
    // ended one.
    Task* innermost = &slot.task;
    while (innermost->_frame.promise().inner) innermost = &innermost->_frame.promise().inner;

    innermost->_frame.resume();
    if (innermost->_frame.done()) {
      if (innermost == &slot.task) return false;
      *innermost = Task();
      continue;
    }

    slot.pause = std::move(innermost->_frame.promise().pause);
    slot.pausedInFrame = Time::frameCount();
    // A part that was just yielded begins in this same call. An empty one leaves the chain as it
    // was, so the yielder simply goes on.
    if (slot.isStopped || slot.pause.kind == PauseKind::Inner) continue;
    if (slot.pause.kind != PauseKind::Condition || !slot.pause.condition()) return true;
  }
  return false;
}

void TaskScheduler::Release(uint32_t index) {
  Slot& slot = state().slots[index];
  const Task ending = std::move(slot.task);  // its locals' destructors run once the slot is consistent again
  slot.pause = {};
  slot.isStopped = false;
  ++slot.generation;
  state().freeSlots.push_back(index);
}
