#pragma once

#include "engine/engine.h"

/// A point in a block that takes its object from a pool and then goes.
class LevelGenerationPoolSpawner : public Component {
 public:
  void OnStart() override;

  Ref<SceneObject> basePooledPrefabToSpawn;
  int walletInitialCoins = -1;  ///< Negative leaves the wallet as it comes.
};
