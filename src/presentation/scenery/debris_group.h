#pragma once

#include "engine/engine.h"

class Debris;

/// All the debris under a breakable object, which falls as the damage grows.
class DebrisGroup : public Component {
 public:
  /// From 0 to 1. What has fallen stays down.
  void CrumblePercentage(float percentage);
  void ResetAll();
  /// Moves the group to `parent` and gives the scale to its pieces instead of to itself.
  void SwitchParent(Ref<SceneObject> parent, Vector3 scale);
  void FlashOverlay(Color color, float duration);
  /// Freezes every piece where it is.
  void Cleanup();

  void OnCreate() override;

  bool demo = false;  ///< Crumbles and mends over and over.

 private:
  Task Demonstrate();

  std::vector<Ref<Debris>> _allDebris;
};
