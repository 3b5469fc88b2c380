/*
 * Turns the asset's plain lists into tables keyed by type and answers look-ups from them.
 * InitializeAssets must run before the look-ups, and BiomeHolder calls it whenever a load
 * finishes. Rulers and steeds have substitutes when the type is missing, whereas an absent item
 * gives null.
 */
#include "world/biome/biome_specific_assets.h"

#include "citizens/character.h"
#include "common/scene/prefab_id.h"
#include "economy/shops/shop_tag.h"
#include "engine/render/sprite.h"
#include "monarch/rider.h"
#include "monarch/steeds/steed.h"
#include "powers/items/item_of_power.h"
#include "powers/ruler_portrait.h"
#include "wildlife/critter.h"
#include "world/biome/biome_data.h"
#include "world/challenge/challenge_data.h"
#include "world/level/scattered_object.h"

REFLECT(BiomeSpecificAssets, Asset) {
  FIELD(rulerObjects);
  FIELD(rulerPortraits);
  FIELD(biomeSteeds);
  FIELD(itemsOfPower);
  FIELD(uniquePrefabMasterCopies);
  FIELD(uniqueShopPrefabs);
  FIELD(uniqueCharacters);
  FIELD(uniqueScatterableData);
  FIELD(biomeBanner);
  FIELD(biomeBannerTorn);
  FIELD(springCritterTypes);
  FIELD(summerCritterTypes);
  FIELD(autumnCritterTypes);
  FIELD(winterCritterTypes);
}

namespace {

// Returns the exact match or else the table's first entry, after logging an error. An empty table
// has no substitute, so it gets its own message and a null result.
template <class T>
Ref<T> FindRuler(const OrderedMap<RulerModel, Ref<T>>& table, RulerModel model, std::string_view ifEmpty,
                 std::string_view ifMissing) {
  if (const Ref<T>* found = table.Find(model)) return *found;
  Log::Error(table.empty() ? ifEmpty : ifMissing, model);
  return table.empty() ? nullptr : table.begin()->second;
}

}  // namespace

void BiomeSpecificAssets::InitializeAssets() {
  // Each table is cleared before filling, so a repeated call leaves no stale entries. If two
  // entries share a type, the later one in the list wins.
  rulerPortraitTypePairs.clear();
  for (const Ref<RulerPortrait>& portrait : rulerPortraits)
    rulerPortraitTypePairs[portrait->model] = portrait->object();
  objectSteedTypePairs.clear();
  for (const Ref<Steed>& steed : biomeSteeds) objectSteedTypePairs[steed->steedType] = steed;
  rulerModelObjectPairs.clear();
  for (const Ref<SceneObject>& ruler : rulerObjects) {
    // Rulers are listed as objects, and the key comes from their Rider, so each must carry that
    // component.
    const Ref<Rider> rider = ruler->GetComponent<Rider>();
    rulerModelObjectPairs[rider->riderModel] = rider;
  }
  _itemOfPowerPairs.clear();
  for (const Ref<ItemOfPower>& item : itemsOfPower) _itemOfPowerPairs[item->itemType] = item;
}

Ref<SceneObject> BiomeSpecificAssets::GetPortraitByType(RulerModel model) const {
  return FindRuler(rulerPortraitTypePairs, model, "Ruler Portrait Dictionary not Inititalized",
                   "Couldn't find Ruler Portrait of type: {0} Selecting any available");
}

Ref<Rider> BiomeSpecificAssets::GetRiderByModel(RulerModel model) const {
  return FindRuler(rulerModelObjectPairs, model, "Ruler Model Dictionary not Initialized",
                   "Couldn't find{0} Selecting any available");
}

Ref<Steed> BiomeSpecificAssets::GetSteedByType(SteedType type) const {
  if (const Ref<ChallengeData> challenge = ChallengeData::Current()) {
    // A challenge's steed takes precedence over the biome's and is returned as it is, without an
    // asset swap.
    for (const Ref<Steed>& steed : challenge->customSteeds) {
      if (steed->steedType == type) return steed;
    }
  }
  if (!objectSteedTypePairs.contains(type)) {
    Log::Error("Couldn't find steed of type: {0} Defaulting to Horse Regular", type);
    // This type must be among biomeSteeds, since the look-up below has no further fallback.
    type = SteedType::P1Default;
  }
  // The swap works on the steed's object; if that is replaced, the Steed component of the
  // replacement is returned.
  return BiomeData::GetPrefabSwap(objectSteedTypePairs.at(type));
}

Ref<ItemOfPower> BiomeSpecificAssets::GetItemOfPowerByType(ItemType type) const {
  // A missing item is not logged, so callers must handle null.
  const Ref<ItemOfPower>* item = _itemOfPowerPairs.Find(type);
  return item ? *item : nullptr;
}
