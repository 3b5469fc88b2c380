#pragma once

#include "engine/engine.h"

class BiomeSwapData;

/// Passes its renderer's sprite through the biome's swap whenever it is enabled.
class BiomeSpriteSwapper : public Component {
 public:
  void SpecificSwap(BiomeSwapData& swaps);
  void OnEnable() override;
};

/// The same for an image of the interface.
class BiomeImageSwapper : public Component {
 public:
  void SpecificSwap(BiomeSwapData& swaps);
  void OnEnable() override;
};

/// The same for an animator's controller.
class BiomeAnimationSwapper : public Component {
 public:
  void OnEnable() override;
};

/// Puts the biome's version of a template in its own place.
class BiomePrefabPlaceholder : public Component {
 public:
  void OnStart() override;

  Ref<SceneObject> originalPrefab;
};
