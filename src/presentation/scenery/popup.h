#pragma once

#include "engine/engine.h"

/// Springs out of the ground when it is enabled and sinks back when told, a little later than its neighbour.
class Popup : public Component {
 public:
  /// Sinks, and then deactivates the object.
  void Deactivate();
  void OnEnable() override;

  Event<> popupStarted;
  Event<> popupCompleted;
  bool HasEmerged = false;

  Curve curve;  ///< The local height, from buried at 0 to standing at 1.
  float delay = 0.1f;
  float duration = 0.3f;
  float destroyDelay = 3.f;
  float destroyDuration = 0.3f;
  bool delayMultipliedByX = false;  ///< Makes a row ripple.
  bool delayByParentX = false;

 private:
  Task SpringUp();
  Task Sink();
  Task Move(float from, float to, float seconds);
  void SetHeight(float progress);
};
