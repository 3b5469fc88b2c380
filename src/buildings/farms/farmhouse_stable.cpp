// A farmhouse that is also a stable: it gathers the realm's free steeds for the monarch to choose from, and counts
// the keepers who give its steeds their places.

#include "buildings/farms/farmhouse.h"
#include "buildings/farms/stable_keeper.h"
#include "citizens/habits/bearings.h"
#include "common/scene/managers.h"
#include "economy/shops/payable_shop.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "net/crpc_stamp.h"
#include "net/network_postbox.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "world/biome/biome_holder.h"
#include "world/biome/biome_specific_assets.h"

namespace {

constexpr float kGatheringInterval = 30.f;
constexpr float kSteedDepth = 0.1f;  ///< Behind the house, unless it flies.

/// Reused by every pass of every stable.
std::vector<Ref<Steed>> steedBuffer;

// A missing monarch and one on foot both give INVALID, so callers can ask about playerTwo without
// first testing that there is one.
SteedType RiddenType(Ref<Player> monarch) {
  return monarch && monarch->steed() ? monarch->steed()->steedType : SteedType::INVALID;
}

}  // namespace

// The length of stabledSteeds is what counts as places taken, so a steed listed twice would use up
// two. Room is not tested here; that is what CanAddSteed is for.
void Farmhouse::AddSteed(Ref<Steed> steed) {
  if (std::ranges::count(stabledSteeds, steed) > 0)
    return Log::Error(this, "Tried to add already added steed to Stable");
  stabledSteeds.push_back(steed);
  steed->Stable(stabledSteedCost);
}

void Farmhouse::AddStableKeeper(Ref<StableKeeper> keeper) {
  if (std::ranges::count(stableKeepers, keeper) > 0)
    return Log::Error(this, "Tried to add already existing stable keeper {0}", keeper->name());
  stableKeepers.push_back(keeper);
  UpdateItemLimit();
}

// The keeper is erased before the count because GetMaxSteeds follows the number of keepers when
// useStableKeepers is set. With two keepers and two steeds, losing one keeper lowers the maximum
// to 1, and as 2 > 1 one steed picked at random goes free.
void Farmhouse::RemoveStableKeeper(Ref<StableKeeper> keeper) {
  std::erase(stableKeepers, keeper);
  UpdateItemLimit();
  if (std::ssize(stabledSteeds) <= GetMaxSteeds()) return;
  const Ref<Steed> freed = stabledSteeds[Random::Range(0, static_cast<int>(stabledSteeds.size()))];
  freed->SetMode(SteedMode::Free);
}

// AssignToStable returns nothing and may refuse, so success is read from the keeper afterwards.
// When it accepts, it calls back into AddStableKeeper, so the keeper must not be added here as
// well.
bool Farmhouse::TryFetchStableKeeper() {
  if (!CanAddStableKeeper()) return false;
  const Ref<StableKeeper> keeper = Bearings::Realm().GetClosestStableKeeper(x(), true);
  if (!keeper) return false;
  keeper->AssignToStable(this);
  return keeper->IsAssignedToStable();
}

void Farmhouse::UpdateItemLimit() {
  const Ref<Game> game = Managers::Inst()->game;
  const Ref<PayableShop> shop = GetComponent<PayableShop>();
  if (!game || !game->InPlayableState() || !useStableKeepers || !shop) return;
  // With maxNumSteeds at 2 and one keeper present, the shop is limited to 1 item.
  shop->LimitNumberOfItems(maxNumSteeds - static_cast<int>(stableKeepers.size()));
}

// ---- Gathering steeds, on the host

void Farmhouse::CreateSteedGathering() {
  // The routine is created for a plain farmhouse too, but starts at once only in a stable.
  steedGathering = Skein::Create<&Farmhouse::SteedGathering>(this, {.startNow = isStable});
}

ROUTINE(Farmhouse::SteedGathering);
Routine::Steps Farmhouse::SteedGathering() {
  co_yield Wait::For().Seconds(kGatheringInterval);
  while (true) {
    // Steeds already in the realm get the first claim on places; new ones are spawned only for
    // what is left.
    StableFreeSteeds();
    StableAbsentSteeds();
    co_yield Wait::For().Seconds(kGatheringInterval);
  }
}

void Farmhouse::StableFreeSteeds() {
  // Sorting and walking a copy leaves the realm's own list in its order, and a mode change cannot
  // disturb the loop. Null entries sort to the far end.
  steedBuffer = Bearings::Realm().spawnedSteeds;
  std::ranges::stable_sort(steedBuffer, {}, [this](const Ref<Steed>& steed) {
    return steed ? std::abs(steed->x() - x()) : Mathf::MaxValue;
  });
  for (const Ref<Steed>& steed : steedBuffer) {
    // The room is measured again for each steed, since stabling one may take the last place.
    if (std::ssize(stabledSteeds) >= GetMaxSteeds()) break;
    if (steed && steed->CurrentMode() == SteedMode::Free) steed->SetMode(SteedMode::Stabled);
  }
}

void Farmhouse::StableAbsentSteeds() {
  const CampaignSaveData* campaign = CampaignSaveData::current();
  if (!campaign) return;
  const Dominion& realm = Bearings::Realm();
  // Types are tried in enum order until the stable is full, so lower values come first when places
  // are short. A type is passed over if a monarch rides it, if the campaign has not unlocked it,
  // or if one is already spawned.
  for (int each = 0; each < static_cast<int>(SteedType::Total) && CanAddSteed(); ++each) {
    const SteedType type = static_cast<SteedType>(each);
    if (type == RiddenType(realm.playerOne) || type == RiddenType(realm.playerTwo)) continue;
    if (!campaign->GetSteedUnlocked(type)) continue;
    const auto isOfType = [type](const Ref<Steed>& steed) { return steed && steed->steedType == type; };
    if (std::ranges::any_of(realm.spawnedSteeds, isOfType)) continue;
    SpawnStabledSteed(type);
  }
}

void Farmhouse::SpawnStabledSteed(SteedType type) {
  const Ref<BiomeHolder> biomes = BiomeHolder::Inst();
  const Ref<Steed> prefab = biomes && biomes->curBiomeAssets ? biomes->curBiomeAssets->GetSteedByType(type) : nullptr;
  // A biome without a prefab for this type simply gets no steed.
  if (!prefab) return;
  const Vector3 place = position() + Vector3(0.f, 0.f, prefab->IsGriffin() ? 0.f : kSteedDepth);
  const Ref<Steed> steed = Instantiate(prefab, place, 0.f, parent());
  // The net id is registered and stamped before the spawn is sent to the peer.
  const CRPCHeaderRef header =
      NetworkPostbox::RegisterObject(steed->object(), NetworkPostbox::SteedTypeToCode(type), CRPCType::Dynamic);
  if (const Ref<CRPCStamp> stamp = steed->GetComponent<CRPCStamp>()) {
    stamp->Setup(header, true);
  } else {
    Log::Error(steed, "The steed {0} has no stamp for its net id", steed->name());
  }
  steed->ClearRiderVisual();
  Bearings::Realm().SendFreeSteedSpawn(steed);
  steed->SetMode(SteedMode::Stabled);
  if (CampaignSaveData* campaign = CampaignSaveData::current())
    campaign->SetSteedStatus(type, SteedPosition::Roaming, 0, campaign->CurrentLand());
}
