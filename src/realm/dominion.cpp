/*
 * Sets the realm up when an island loads, and handles registration and nearest-object searches for
 * those that live and stand in it. Init has to come before anything registers, because it empties
 * the rosters. OnLevelLoaded then fixes the centre, from which borders, daylight and safety follow
 * in that order, and leaves to FinishLevelLoad what must wait for the island to settle. Side tests
 * measure from the shared campfirePosition, which SetCastle moves to the castle.
 */
#include "realm/dominion.h"

#include "buildings/castle/banker.h"
#include "buildings/castle/castle.h"
#include "buildings/farms/farmhouse.h"
#include "buildings/farms/farmland.h"
#include "buildings/farms/stable_keeper.h"
#include "buildings/walls/tower.h"
#include "citizens/beggar.h"
#include "citizens/beggar_camp.h"
#include "citizens/pets/cat.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/tags.h"
#include "common/units/require.h"
#include "common/units/util.h"
#include "economy/border/payable_border.h"
#include "economy/wilds/payable_tree.h"
#include "enemies/portals/bombable_portal.h"
#include "enemies/portals/portal.h"
#include "flow/game.h"
#include "monarch/crown.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "realm/director.h"
#include "realm/monument.h"
#include "saves/campaign_save_data.h"
#include "services/audio/audio_emitter.h"
#include "soldiers/formation.h"
#include "soldiers/hiding_spot.h"
#include "wildlife/guide/ghost.h"
#include "world/cave/cave_helper.h"
#include "world/challenge/challenge_data.h"
#include "world/nature/forest.h"

REFLECT(Dominion, Manager) {
  FIELD(dayStart);
  FIELD(dayEnd);
  FIELD(minDominionExtents);
  FIELD(minFreeArchers);
  FIELD(workPortalDistance);
  FIELD(maxPikemenPerWall);
  FIELD(occupyTowerDistance);
  FIELD(waveDefeatedSound);
  FIELD(borderPrefab);
  FIELD(passiveShieldWallPrefab);
  FIELD(activeShieldWallPrefab);
  FIELD(ghostPrefab);
  FIELD(_bgWallParent);
}

namespace {

constexpr int kTopTowerLevel = 6;
// By then everything on a new island has started.
constexpr float kLevelSettleSeconds = 0.5f;

}  // namespace

void Dominion::Init() {
  // Otherwise CampfireWorldPosition would go on answering with the centre of the previous island.
  _campfireWorldPosition.reset();
  ResetLists();
  Forest::OnForestSizeChanged.Subscribe(this, &Dominion::HandleOnForestSizeChanged);
  // The run manager comes after the realm in the managers' order, so it is not theirs to give yet.
  if (const Ref<Game> game = Scenes::FindComponent<Game>())
    game->OnP2JoinLeave.Subscribe(this, &Dominion::HandleOnP2JoinLeave);
  SetupBGComponent();
  RegisterWithNetworkBoss();
  RegisterStaticCalls();
}

void Dominion::ResetLists() {
  workTracker.Reset();
  forageTracker.Reset();
  fishingTracker.Reset();
  const auto clear = [](auto&... rosters) { (rosters.clear(), ...); };
  clear(_characters, _beggars, _workers, _farmers, _archers, _knights, _pikemen, _berserkers, _stableKeepers,
        spawnedSteeds);
  clear(_walls, _towers, _guardSlots, _portals, Farmlands, _farmHouses, BeggarCamps);
  clear(steedSpawns, _payableShields, _payableTrees);
}

void Dominion::OnLevelLoaded() {
  SetupPlayerIDs();
  // A client's own monarch is player two, who takes part from the start; nobody tells it of its own join.
  _activePlayers = {playerOne, Managers::COOP_ENABLED || !NetworkBigBoss::HasWorldAuth() ? playerTwo : nullptr};
  campfirePosition = Require::UniqueSceneObjectWithTag(Tags::Campfire)->x();
  SetupBGComponent();
  CalculateBordersNow();
  CalculateForestEdges();
  StartTask(FinishLevelLoad());
  // CheckBecomeSafe at the end depends on this, as the realm becomes safe only by day.
  isDaytime = IsDayHour();

  const Ref<Director> director = Managers::Inst()->director;
  const Ref<Stats> stats = Managers::Inst()->stats;
  stats->SetStat(Stat::Day, static_cast<float>(director->CurrentIslandDays()));
  stats->SetStat(Stat::TotalDays, static_cast<float>(director->TotalDaysInReign()));
  stats->SetStat(Stat::ChallengeIslandIndex,
                 ChallengeData::Current() ? static_cast<float>(ChallengeData::Current()->id) : -1.f);

  if (droppedP1Crown) CameraMarshaller::Inst()->GetCamera(0)->SetTarget(droppedP1Crown->object(), true, false, true);
  CheckBecomeSafe();
}

Task Dominion::FinishLevelLoad() {
  co_yield Task::Seconds(kLevelSettleSeconds);
  if (HasAuth()) CheckCrownsAtLaunch();
  // Walks a copy, so a tree that takes itself out of the roster does not disturb the loop. Host
  // and client both do this, unlike the crown check.
  for (const Ref<PayableTree>& tree : std::vector(_payableTrees.items())) tree->UpdateSelectableStatus();
}

void Dominion::OnEnable() {
  CampaignSaveData::OnPlayerAppearenceChanged.Subscribe(this, &Dominion::UpdatePlayerAvatars);
  if (HasAuth()) OnDayStart.Subscribe(this, &Dominion::CheckDeityExpiration);
}

void Dominion::OnDisable() {
  // Takes back what Init subscribed as well as what OnEnable did.
  Forest::OnForestSizeChanged.UnsubscribeAll(this);
  CampaignSaveData::OnPlayerAppearenceChanged.UnsubscribeAll(this);
  if (const Ref<Game> game = Managers::Inst()->game) game->OnP2JoinLeave.UnsubscribeAll(this);
  OnDayStart.UnsubscribeAll(this);
}

void Dominion::OnDestroy() { DeregisterWithNetworkBoss(); }

// ---- Citizens and animals

void Dominion::AddBeggar(Ref<Beggar> beggar) {
  // A beggar below height 0 does not enter the roster and is despawned instead; one at exactly 0
  // is accepted.
  if (beggar->y() >= 0.f) {
    _beggars.insert(beggar);
  } else {
    Log::Error("Detected a corrupted beggar instance, despawning...");
    Pool::Despawn(beggar->object());
  }
}

void Dominion::AddBerserker(Ref<Berserker> berserker) {
  if (!_berserkers.insert(berserker)) Log::Error("Tried to add already added berserker! This is a code bug");
}

void Dominion::AddSteed(Ref<Steed> steed) {
  // This is a plain vector, so duplicates have to be kept out by hand.
  if (std::ranges::count(spawnedSteeds, steed) == 0) spawnedSteeds.push_back(steed);
}

void Dominion::AddCat(Ref<Cat> cat) {
  if (std::ranges::count(cats, cat) > 0) return Log::Error("Tried to add cat that is already added!");
  cats.push_back(cat);
}

// Records only domestication and colour. The cat itself stays in the cats list until RemoveCat,
// and until then GetNumCatsOnIsland counts it twice: 3 cats with 1 stolen give 4, and 3 again
// after the removal.
void Dominion::SetCatStolen(Ref<Cat> cat) { stolenCats.push_back({cat->domesticated, cat->color}); }

Ref<Beggar> Dominion::GetClosestBeggar(float x, const Filter<Beggar>& predicate) const {
  return Util::FindClosest(x, _beggars, [&](const Ref<Beggar>& beggar) { return !predicate || predicate(beggar); });
}

Ref<StableKeeper> Dominion::GetClosestStableKeeper(float x, bool skipAlreadyAssigned) const {
  return Util::FindClosest(x, _stableKeepers, [=](const Ref<StableKeeper>& keeper) {
    return !skipAlreadyAssigned || !keeper->IsAssignedToStable();
  });
}

// ---- Buildings and places

void Dominion::RemoveCampfire(Ref<Campfire> campfire) {
  // A campfire that leaves late must not clear one that registered after it.
  if (_campfire == campfire) _campfire = nullptr;
}

void Dominion::SetCastle(Ref<Castle> newCastle) {
  castle = newCastle;
  campfirePosition = castle->x();
}

void Dominion::CastleBuilt(Ref<Castle> newCastle) {
  // The flag, the castle and the borders are brought up to date before OnCastleBuilt is raised, so
  // listeners find the new state. The centre is not moved here; SetCastle does that.
  castleBuilt = true;
  castle = newCastle;
  UpdateBGIndeces();
  CalculateBordersNow();
  OnCastleBuilt();
  if (banker) banker->OnCastleBuilt();
}

float Dominion::CampfireWorldPosition() {
  // The first answer is kept until Init. If the campfire stands at 10 and this is asked before a
  // castle at 12 is set, it stays 10 while campfirePosition becomes 12.
  if (!_campfireWorldPosition)
    _campfireWorldPosition = castle ? castle->x() : Require::UniqueSceneObjectWithTag(Tags::Campfire)->x();
  return *_campfireWorldPosition;
}

void Dominion::AddTower(Ref<Tower> tower) {
  _towers.insert(tower);
  const auto isTopLevel = [](const Ref<Tower>& candidate) { return candidate->level == kTopTowerLevel; };
  // Another level cannot raise the count, so the walk is saved. The tower is already in the roster
  // and therefore counts itself.
  if (!isTopLevel(tower)) return;
  Managers::Inst()->stats->SetMax(Stat::TopLevelTowers, static_cast<float>(std::ranges::count_if(_towers, isTopLevel)));
}

void Dominion::RegisterHidingSpot(Ref<HidingSpot> spot) {
  const Side side = GetBorderSideForPosition(spot->x());
  List<HidingSpot>& spots = hidingSpots[side];
  // Empty entries have to go before the sort, which reads the position of every spot.
  std::erase(spots, nullptr);
  spots.push_back(spot);
  // The sign makes the key grow outwards on both sides: with the centre at 0, spots at -30 and -10
  // on the left sort as 30 and 10, so -10 comes first.
  std::ranges::stable_sort(spots, {}, [=](const Ref<HidingSpot>& one) { return one->x() * Sign(side); });
}

void Dominion::UnregisterHidingSpot(Ref<HidingSpot> spot) {
  // Searches both sides, because the centre may have moved since the spot registered and its
  // position could now name the other side.
  for (List<HidingSpot>& spots : hidingSpots) std::erase(spots, spot);
}

Ref<BeggarCamp> Dominion::GetClosestBeggarCamp(float x) const { return Util::FindClosestObject(x, BeggarCamps); }

Ref<Farmhouse> Dominion::GetClosestFarmhouse(float x) const { return Util::FindClosestObject(x, _farmHouses); }

Ref<Farmhouse> Dominion::GetClosestFarmhouseThisSide(float x) const {
  return Util::FindClosestObjectOnSameSide(x, _farmHouses, campfirePosition);
}

Ref<Farmland> Dominion::GetClosestFarmland(float x) const { return Util::FindClosestObject(x, Farmlands); }

bool Dominion::SpawningEnabled() const {
  // Stays false when no cave has an attached portal, so such an island still spawns. One portal
  // left standing is enough for true: of two, one destroyed still gives true, and both destroyed
  // give false.
  bool anyIsDestroyed = false;
  for (const SidedCaveData& cave : Managers::Inst()->caveHelper->sidedCaveData) {
    if (!cave.bombablePortal || !cave.bombablePortal->AttachedPortal) continue;
    if (cave.bombablePortal->AttachedPortal->state != Portal::State::Destroyed) return true;
    anyIsDestroyed = true;
  }
  return !anyIsDestroyed;
}

void Dominion::ActivateMonuments() {
  // Walks the list itself, so Activate must not add or remove monuments.
  for (const Ref<Monument>& monument : monuments) monument->Activate();
}

void Dominion::DeactivateMonuments() {
  for (const Ref<Monument>& monument : monuments) monument->Deactivate();
}

void Dominion::UpdateDaysLeft(int daysLeft) {
  for (const Ref<Monument>& monument : monuments) monument->UpdateDaysLeft(daysLeft);
}

void Dominion::ResetSailAwayStats() {
  const Ref<Stats> stats = Managers::Inst()->stats;
  // If only one flag is set, both end up false, so it cannot pair with the other monarch's flag
  // from a later ship.
  if (stats->GetBool(Stat::P1_PaidEverythingForSailAway) && stats->GetBool(Stat::P2_PaidEverythingForSailAway)) return;
  stats->SetBool(Stat::P1_PaidEverythingForSailAway, false);
  stats->SetBool(Stat::P2_PaidEverythingForSailAway, false);
}
