#pragma once

#include "net/rpcable.h"
#include "saves/persistent.h"

class BiomeData;
class Snow;
class Sprite;

/// A per-version switch of a tile, kept with the authored data; the game does not read it.
struct TileOverrideData {
  int version = 0;
  std::string toggleName;
  bool enable = false;
};

struct TileData {
  bool noGround = false;
  bool noSnow = false;
  PersistentLink snow;
};

/// A piece of the ground's picture, which also says what island generation may scatter over it.
class Tile : public Component, public Persistent::IBehaviour, public IRPCable {
 public:
  float GetLeft() const { return localPosition().x; }
  float GetWidth() const;
  float GetRight() const { return GetLeft() + GetWidth(); }
  /// The flag for a biome object type such as "Water Reed"; throws when there is none.
  static const FieldInfo& ScatterFlag(std::string_view objectType);
  void ApplyNoGround();

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnStart() override { ApplyNoGround(); }

  bool noGround = false;  ///< A gap, as under a bridge.
  bool noSnow = false;
  Ref<Snow> snow;

  // Authored for the block editor; nothing reads them.
  static constexpr float NoGroundZ = 1.5f;
  Ref<Sprite> noGroundPlaceholder;
  std::vector<TileOverrideData> versionOverrides;
  Ref<BiomeData> biomeOverrideData;  ///< Whose templates are scattered here.

  bool scatterTree = false, scatterGlowingTree = false, scatterHumanoidTrees = true, scatterTreeBG = false;
  bool scatterTreeCurtain = false, scatterTreeCurtainMid = false, scatterTreeCurtainFar = false;
  bool scatterShrub = false, scatterShrubBirds = false, scatterShrubBig = false, scatterShrubBigBG = false;
  bool scatterFireflies = false, scatterLightBeamBG = false, scatterMoss = false, scatterRoots = false;
  bool scatterWaterReed = false, scatterWaterStatue = false, scatterExtremeForegroundItems = false;
  bool scatterWall = false, scatterTower = false, scatterFarmhouse = false;
  bool scatterRocks = false, scatterHill = false, scatterBackdropNear = true, scatterBackdropFar = true;
};
