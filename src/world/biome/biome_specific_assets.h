#pragma once

#include "engine/engine.h"
#include "monarch/player_types.h"
#include "monarch/steeds/steed_type.h"
#include "powers/items/item_type.h"

class Character;
class CritterSeasonTypes;
class ItemOfPower;
class PrefabID;
class Rider;
class RulerPortrait;
class ScatteredObjectData;
class ShopTag;
class Sprite;
class Steed;

/// What exists only in one biome: its rulers, steeds, items, shops and animals.
class BiomeSpecificAssets : public Asset {
 public:
  /// Builds the tables that the four look-ups use.
  void InitializeAssets();

  // A ruler or steed that the biome lacks is logged, and another stands in.
  Ref<SceneObject> GetPortraitByType(RulerModel model) const;
  Ref<Rider> GetRiderByModel(RulerModel model) const;
  Ref<Steed> GetSteedByType(SteedType type) const;
  Ref<ItemOfPower> GetItemOfPowerByType(ItemType type) const;

  std::vector<Ref<SceneObject>> rulerObjects;
  std::vector<Ref<RulerPortrait>> rulerPortraits;
  std::vector<Ref<Steed>> biomeSteeds;
  std::vector<Ref<ItemOfPower>> itemsOfPower;

  std::vector<Ref<PrefabID>> uniquePrefabMasterCopies;
  std::vector<Ref<ShopTag>> uniqueShopPrefabs;
  std::vector<Ref<Character>> uniqueCharacters;
  std::vector<Ref<ScatteredObjectData>> uniqueScatterableData;

  Ref<Sprite> biomeBanner, biomeBannerTorn;
  Ref<CritterSeasonTypes> springCritterTypes, summerCritterTypes, autumnCritterTypes, winterCritterTypes;

  OrderedMap<RulerModel, Ref<SceneObject>> rulerPortraitTypePairs;
  OrderedMap<RulerModel, Ref<Rider>> rulerModelObjectPairs;
  OrderedMap<SteedType, Ref<Steed>> objectSteedTypePairs;

 private:
  OrderedMap<ItemType, Ref<ItemOfPower>> _itemOfPowerPairs;
};
