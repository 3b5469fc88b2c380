/*
 * Runs the game as a sequence of frames. Run measures wall time and passes it to Frame, which
 * takes the phases, component hooks, tasks and destructions through one fixed order. FrameSystem
 * objects add functions to a phase's list in the shared state, and RunPhase calls them and records
 * the time they take. Quit only sets a flag that Run reads between frames; Shutdown is a separate
 * call that tears the scenes down before the devices.
 */
#include "engine/scene/application.h"

#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/scenes.h"
#include "engine/scene/task_scheduler.h"

namespace {

using Clock = std::chrono::steady_clock;
using Hook = Component::Hook;
using Moment = TaskScheduler::Moment;

// Without vsync, as with a hidden window, the loop would otherwise take a whole core.
constexpr auto shortestFrame = std::chrono::milliseconds(4);
// A frame this close to one physics step counts as exactly one, so that motion on a 60 Hz display is even.
constexpr float snapToStepSeconds = 0.002f;

struct Phase {
  // Called in the order of registration. For FrameSystem objects in different source files that
  // order is unspecified, so two systems of one phase must not depend on it.
  std::vector<void (*)()> systems;
  float milliseconds = 0.f;
};

struct State {
  std::array<Phase, static_cast<size_t>(FramePhase::Shutdown) + 1> phases;
  bool isQuitting = false;
  Event<> onQuit;
  Event<bool> onFocusChanged;
  Event<bool> onPauseChanged;
};

State& state() {
  // Made on first use, because FrameSystem constructors at file scope may need it before main. It
  // is never deleted, so it outlasts static destructors.
  static auto* state = new State;
  return *state;
}

Phase& PhaseOf(FramePhase phase) { return state().phases[static_cast<size_t>(phase)]; }

void RunPhase(FramePhase which) {
  Phase& phase = PhaseOf(which);
  const Clock::time_point start = Clock::now();
  for (const auto system : phase.systems) Guarded(nullptr, system);
  // Added up, not assigned: Physics runs once per fixed step, so three steps of 2 ms count as 6
  // ms. Frame sets the sums back to zero.
  phase.milliseconds += std::chrono::duration<float, std::milli>(Clock::now() - start).count();
}

void RunHook(Hook hook) {
  // What was enabled since the last hook gets its OnStart here and joins the hook lists in time
  // for this very run.
  Lifecycle::RunStartHooks();
  Lifecycle::RunHook(hook);
}

}  // namespace

FrameSystem::FrameSystem(FramePhase phase, void (*run)()) { PhaseOf(phase).systems.push_back(run); }

void Application::Frame(float realSeconds) {
  for (Phase& phase : state().phases) phase.milliseconds = 0.f;
  Time::BeginFrame(realSeconds);
  Log::AnnounceQueued();
  RunPhase(FramePhase::Input);
  RunPhase(FramePhase::Transport);
  Scenes::AdvanceRequests();
  Lifecycle::RunStartHooks();

  while (Time::NextFixedStep()) {
    RunHook(Hook::FixedUpdate);
    RunPhase(FramePhase::Physics);
    TaskScheduler::ResumeDue(Moment::AfterPhysics);
  }

  RunPhase(FramePhase::Canvas);
  RunHook(Hook::Update);
  TaskScheduler::ResumeDue(Moment::AfterUpdate);
  RunPhase(FramePhase::Tweens);
  RunPhase(FramePhase::Animation);
  RunHook(Hook::LateUpdate);
  // Comes before Particles, Audio and Render, so these no longer meet what the updates destroyed.
  // The second call below serves the tasks of the frame's end.
  Lifecycle::DestroyDue();

  RunPhase(FramePhase::Particles);
  RunPhase(FramePhase::Audio);
  RunPhase(FramePhase::Render);
  TaskScheduler::ResumeDue(Moment::EndOfFrame);
  Lifecycle::DestroyDue();
  Lifecycle::FreeTheDead();
}

void Application::Run() {
  Clock::time_point last = Clock::now();
  while (!isQuitting()) {
    std::this_thread::sleep_until(last + shortestFrame);
    const Clock::time_point now = Clock::now();
    const float seconds = std::chrono::duration<float>(now - std::exchange(last, now)).count();
    // With a step of 1/60 s, a frame of 0.0175 s is off by 0.0008 s and counts as one step; one of
    // 0.019 s is off by 0.0023 s and keeps its length.
    Frame(std::abs(seconds - Time::fixedDeltaTime()) < snapToStepSeconds ? Time::fixedDeltaTime() : seconds);
  }
}

void Application::Quit() { state().isQuitting = true; }
bool Application::isQuitting() { return state().isQuitting; }

void Application::Shutdown() {
  Quit();
  OnQuit()();
  Scenes::UnloadAll();
  // Destructors of scene objects run here, before the devices take their shutdown turn.
  Lifecycle::FreeTheDead();
  RunPhase(FramePhase::Shutdown);
}

float Application::MillisecondsIn(FramePhase phase) { return PhaseOf(phase).milliseconds; }

Event<>& Application::OnQuit() { return state().onQuit; }
Event<bool>& Application::OnFocusChanged() { return state().onFocusChanged; }
Event<bool>& Application::OnPauseChanged() { return state().onPauseChanged; }
