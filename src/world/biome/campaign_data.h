#pragma once

#include "engine/engine.h"

/// The islands of a biome as its map shows them.
class CampaignData : public Asset {
 public:
  /// The current biome's.
  static Ref<CampaignData> Inst();

  std::vector<Ref<SceneObject>> mapLandPrefabs;
};
