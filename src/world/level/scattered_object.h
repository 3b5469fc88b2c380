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

/// Marks a template that island generation strews about. Its own settings count only where the biome has no record
/// of its name, and are what an author starts a record from.
class ScatteredObject : public Component, public ScatterSettings {
 public:
  using ScatterSettings::layer;  // the content layer, not the physics one

  /// The current biome's record of this name, or none.
  Ref<ScatteredObjectData> FindRecord() const;
  /// The same, which must exist.
  const ScatteredObjectData& record() const;
  float Spacing() const;
  float MinSpacing() const;
  float GetHalfWidth() const;
  /// Copies this template's settings, all but its depth, into `record`.
  void InitData(ScatteredObjectData& record) const { static_cast<ScatterSettings&>(record) = *this; }

  void OnStart() override;

  bool overrideZDepth = false;
  float newZDepth = 0.f;
  Ref<ScatteredObjectData> data;  ///< The record that an author keeps beside the template.
};
