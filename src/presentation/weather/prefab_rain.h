#pragma once

#include "engine/engine.h"

/// Drops whole objects from the sky, two a second.
class PrefabRain : public Component {
 public:
  void OnStart() override;

  std::vector<Ref<SceneObject>> prefabs;

 private:
  Task Rain();
};
