#pragma once

#include "engine/engine.h"

// Entries for the spawn lists that stand for an enemy in a certain state: creating one spawns that enemy.

class SwapToToughTroll : public Component {
 public:
  void OnCreate() override;
};

class SwapToToughBoss : public Component {
 public:
  Ref<SceneObject> bossPrefab;
  int startingLevel = 2;

  void OnCreate() override;
};
