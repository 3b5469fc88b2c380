#pragma once

#include "engine/engine.h"
#include "world/level/level_block_group.h"

class Level;
class LevelConfig;

enum class LevelBlockSide { Any, Left, Right, Distribute, CliffDependent };

/// An authored stretch of island that waits, inactive, in a biome's block scene. Its children are named after content
/// layers and hold what goes into them; its tiles give its extent.
class LevelBlock : public Component {
 public:
  /// How many blocks of each group a layout has so far.
  using GroupCounts = std::map<LevelBlockGroup, int>;

  int GetWidth() const { return Mathf::FloorToInt(Extent().right - Extent().left); }
  float GetLeft() const { return Extent().left; }

  bool CanPlace(const LevelConfig& config, const GroupCounts& counts) const;
  /// How urgently the island needs it; 0 for not at all.
  int RequiresPlace(const LevelConfig& config, const GroupCounts& counts) const;
  static bool CountAtMax(const LevelConfig& config, const GroupCounts& counts, LevelBlockGroup group);
  static bool CountUnderMin(const LevelConfig& config, const GroupCounts& counts, LevelBlockGroup group);

  /// Copies the contents into the level's layers, moved by `posX`.
  std::vector<Ref<SceneObject>> CloneInto(Level& level, float posX) const;

  void OnCreate() override { object()->SetActive(false); }

  LevelBlockGroup groupOne = LevelBlockGroup::None;  ///< A block without one is never chosen by count.
  LevelBlockGroup groupTwo = LevelBlockGroup::None;
  LevelBlockGroup groupThree = LevelBlockGroup::None;
  bool forcePlacement = false;

  // Where it goes: blocks are ordered by a random distance from the middle, negative on the left.
  LevelBlockSide side = LevelBlockSide::Any;
  float minDistance = 0.f;
  float maxDistance = 1.f;
  bool maximizeMutualDistance = false;
  bool absoluteCenter = false;  ///< It is centred on x 0.

  Ref<SceneObject> cameraBlockMarker;  ///< Its copy becomes the camera's limit on the block's side.

 private:
  struct Span {
    float left, right;
  };

  const Span& Extent() const;
  Ref<SceneObject> CloneObject(float posX, Ref<SceneObject> contentLayer, Ref<SceneObject> child) const;

  mutable std::optional<Span> _extent;
};
