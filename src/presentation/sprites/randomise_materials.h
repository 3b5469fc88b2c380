#pragma once

#include "engine/engine.h"

class Material;

/// Picks one of several materials and a phase for its sway, so that neighbours do not move in step.
class RandomiseMaterials : public Component {
 public:
  void OnStart() override;

  std::vector<Ref<Material>> materials;
};
