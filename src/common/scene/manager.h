#pragma once

#include "engine/engine.h"

/// The base of the scene-wide owners of the game's systems, which the registry Managers finds and sets up.
class Manager : public Component {
 public:
  /// Called once, in the registry's fixed order, before any game component of the scene is created (this one too).
  virtual void Init() = 0;
  /// The island has been generated, loaded or received.
  virtual void OnLevelLoaded() {}

  /// Whether this peer has world authority.
  static bool HasAuth();
};
