#pragma once

#include "engine/engine.h"
#include "world/content_layers.h"

/// How copies of one template are strewn over a stretch of ground.
struct ScatterSettings {
  bool operator==(const ScatterSettings&) const = default;

  ContentLayers layer = ContentLayers::GameLayer;
  float spacing = 2.f;
  float irregularity = 0.5f;  ///< The most that a copy strays, as a share of the spacing.
  float minSpacing = 0.f;     ///< From a payable with the same tag.
  float distFromRegionEdge = 0.f;
  bool adjacent = false;    ///< The copies meet edge to edge on the screen, whatever the layer's parallax.
  bool continuous = false;  ///< Filled from the left end instead of outwards from the middle.
  bool wallSnap = false;    ///< On the grid of the wall behind the realm.
  float wallOffset = 0.f;
  std::vector<std::string> avoidOverlapWith;  ///< Tags.
};

/// A biome's scatter settings for the template of the same name.
class ScatteredObjectData : public Asset, public ScatterSettings {
 public:
  static bool TestEquality(const ScatterSettings& a, const ScatterSettings& b) { return a == b; }

  bool overrideZDepth = false;
  float newZDepth = 0.f;
};

/// Marks a template that island generation strews about.
class ScatteredObject : public Component {
 public:
  /// The current biome's record of this name, or none.
  Ref<ScatteredObjectData> FindRecord() const;
  /// The same, which must exist.
  const ScatteredObjectData& record() const;
  float Spacing() const;
  float MinSpacing() const;
  float GetHalfWidth() const;

  void OnStart() override;

  ScatterSettings settings;  ///< What counts where there is no record.
};
