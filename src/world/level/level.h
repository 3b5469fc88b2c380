#pragma once

#include "engine/engine.h"
#include "world/content_layers.h"
#include "world/counted_random.h"

class LevelBlock;
class LevelConfig;
class Parallax2D;
class ScatteredObject;

/// Builds an island from a seed, and holds the depth layers that everything on it hangs under.
/// See docs/islands.md for the order of the draws.
class Level : public Component {
 public:
  /// Returns at once; `isGenerating` tells when the island stands. Seed -1 draws a fresh one.
  void GenerateCurrentConfig(int seed);
  /// Builds from blocks that are loaded already, within the call.
  void Generate(const std::vector<Ref<LevelBlock>>& candidates, Ref<LevelConfig> config, int seed);
  void ClearLevel();
  void OnLevelLoaded(bool fromSave);

  static inline bool isGenerating = false;
  /// The last generation ended without an island, and has logged why.
  static inline bool hasFailed = false;

  int cachedCurrentLevelSeed() const { return _cachedCurrentLevelSeed; }
  void OverwriteCachedLevelSeed(int seed) { _cachedCurrentLevelSeed = seed; }
  const std::optional<CountedRandom>& cachedCurrentLayoutRandom() const { return _cachedCurrentLayoutRandom; }

  Ref<SceneObject> GetLayer(ContentLayers layer);
  /// None for a name that is no content layer's.
  Ref<SceneObject> GetLayer(const std::string& name);
  Ref<SceneObject> GetClosestLayer(float z);

  void AddParallaxLayer(Ref<Parallax2D> layer);
  void RemoveParallaxLayer(Ref<Parallax2D> layer);
  const std::vector<Ref<Parallax2D>>& GetParallaxingLayers() const { return parallaxLayers; }

  std::string BlocksSceneName = "blocks";
  Ref<SceneObject> ground;
  std::vector<Ref<ScatteredObject>> levelMonumentObjects;

 private:
  const OrderedMap<std::string, Ref<SceneObject>>& ValidateLayers();
  Task LoadBlocksAndGenerate(Ref<LevelConfig> config, int seed);
  void PlaceBlocks(const std::vector<Ref<LevelBlock>>& blocks);
  void UnloadBlocks();
  void PlaceMonument(const LevelConfig& config);
  void ShareOutGems(int gemCount);
  void SetupStartingDogs();

  OrderedMap<std::string, Ref<SceneObject>> _contentLayers;
  std::vector<Ref<Parallax2D>> parallaxLayers;
  int _cachedCurrentLevelSeed = 0;
  std::optional<CountedRandom> _cachedCurrentLayoutRandom;
};
