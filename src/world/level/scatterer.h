#pragma once

#include "engine/engine.h"

class BiomeData;
class CountedRandom;
class Level;
class LevelConfig;
class ScatteredObject;
class Tile;

namespace Extensions {
/// Whether the span from `minX` to `maxX` lies within the rectangle's x range.
inline bool Overlaps(const Rect& rect, float minX, float maxX) {
  return rect.xMin() <= minX && minX < rect.xMax() && rect.xMin() < maxX && maxX <= rect.xMax();
}
}  // namespace Extensions

/// Decorates a freshly laid island: trees, shrubs, building sites and backdrops, over the tiles that ask for them.
class Scatterer {
 public:
  using Templates = std::span<const Ref<ScatteredObject>>;

  /// A run of tiles.
  struct RegionRect {
    Rect rect;
    Ref<BiomeData> biomeOverride;
  };

  Scatterer(Ref<Level> level, CountedRandom& random) : _level(level), _random(random) {}

  void HandleForcedScatterObjects(const LevelConfig& config);
  /// The tiles are sorted from left to right.
  void AddScatteredObjects(std::span<const Ref<Tile>> tiles);
  /// Answers how many were placed. With `deepLog` each placement is logged, and the total.
  int ScatterObjects(Templates prefabs, const Rect& region, bool deepLog);
  /// Everything is placed in ground coordinates; this moves it to where its layer shows it over that ground.
  void ApplyParallaxCorrection();

  static std::vector<RegionRect> GetContiguousRegions(std::span<const Ref<Tile>> tiles,
                                                      FunctionRef<bool(const Tile&)> condition);
  static Rect GetOverlapRegion(const SceneObject& object);
  static Rect GetOverlapRegionSameObject(const SceneObject& object);

 private:
  /// What an object keeps clear around it, against other tags and against its own.
  struct Claim {
    Rect others, same;
  };

  void ScatterType(const std::string& typeName, std::span<const Ref<Tile>> tiles);
  int ScatterObjectsInRegion(Templates prefabs, const Rect& region, float start, float end, bool deepLog);
  /// On success `startPoint` becomes the copy's x.
  bool TryPlaceScatteredObject(Templates prefabs, const Rect& region, float& startPoint, int attempts, bool deepLog);
  bool IsCrowded(const SceneObject& copy, const std::vector<std::string>& tags);
  void NoteClaims(SceneObject& root);

  Ref<Level> _level;
  CountedRandom& _random;
  std::optional<std::unordered_map<std::string, std::vector<Claim>>> _claimsByTag;  // gathered on first need
};
