#pragma once

#include "engine/engine.h"

class ScaffoldModule;

/// What is seen of a building while it is being built. Its modules fill in from the middle as the work goes on.
class Scaffolding : public Component {
 public:
  /// Every module is full one step before the end.
  void SetProgress(float completed, int total);
  /// From 0 to 1. A lower progress never empties a module.
  void SetProgress(float progress);
  /// Goes up in dust.
  void CompleteAndRemove();

  void OnCreate() override;

  Ref<SceneObject> building;

 private:
  std::vector<Ref<ScaffoldModule>> _modules;  ///< In the order in which they fill.
};
