#pragma once

#include "engine/core/event.h"

/// Where the devices take their turns, in the order of a frame.
enum class FramePhase {
  Input,
  Transport,
  // The start hooks; then for each physics step that is due, OnFixedUpdate and
  Physics,
  Canvas,
  // OnUpdate, then the tasks
  Tweens,
  Animation,
  // OnLateUpdate, then what was destroyed in this frame goes
  Particles,
  Audio,
  Render,
  // The tasks that wait for the frame's end
  Shutdown,  ///< Not in a frame: once, after the last scene is unloaded.
};

/// Gives a device its turn: `const FrameSystem step(FramePhase::Physics, StepWorld);` at file scope.
struct FrameSystem {
  FrameSystem(FramePhase phase, void (*run)());
};

/// The frame loop.
class Application {
 public:
  /// Runs one frame that took `realSeconds`. Tests call this with a virtual clock.
  static void Frame(float realSeconds = 1.f / 60.f);
  /// Runs frames by the wall clock until Quit.
  static void Run();
  /// Ends Run after this frame.
  static void Quit();
  static bool isQuitting();
  /// Raises OnQuit, unloads every scene and lets the devices go.
  static void Shutdown();

  /// The wall time that a phase took in the last frame.
  static float MillisecondsIn(FramePhase phase);

  static Event<>& OnQuit();
  /// The window gained (true) or lost the keyboard focus.
  static Event<bool>& OnFocusChanged();
  /// The system sent the program to the background (true) or brought it back.
  static Event<bool>& OnPauseChanged();
};
