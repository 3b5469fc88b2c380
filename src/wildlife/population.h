#pragma once

#include "engine/engine.h"

/// The creatures that one controller has spawned and that are still about, oldest first.
class Population {
 public:
  /// Animals are added only during play, and never while a client is catching up.
  static bool MayGrow();

  void Spawn(Ref<SceneObject> prefab, Vector3 position, Ref<SceneObject> parent);
  void DespawnOldest();
  int Count();

 private:
  std::vector<Ref<SceneObject>> _creatures;
};
