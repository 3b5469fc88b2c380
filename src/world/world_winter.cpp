/*
 * Places and clears the berry bushes and the boar group that World keeps for winter. UpdateWinter
 * adds and ClearWinterAway removes, with one timer pacing the bushes in both directions. Places
 * are drawn at random and then tested, so a call may well place nothing. A boar group is spawned
 * through RecvSpawnBoarBush, while NotifyBoarBushSpawned records it and has its position sent to
 * the client.
 */
#include "buildings/farms/farmhouse.h"
#include "buildings/farms/farmland.h"
#include "buildings/ship/lighthouse.h"
#include "buildings/ship/wreck_placeholder.h"
#include "citizens/beggar_camp.h"
#include "citizens/pets/dog_spawn.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/random_x.h"
#include "economy/payable_manager.h"
#include "economy/payable_upgrade.h"
#include "economy/wilds/payable_bush.h"
#include "economy/wilds/payable_tree.h"
#include "enemies/portals/cliff_portal_state.h"
#include "enemies/portals/portal.h"
#include "engine/render/sprite_renderer.h"
#include "net/network_big_boss.h"
#include "net/static_calls.h"
#include "realm/dominion.h"
#include "wildlife/boar_spawn_group.h"
#include "world/biome/biome_data.h"
#include "world/cave/cave_helper.h"
#include "world/nature/forest.h"
#include "world/world.h"

namespace {

// A bush outside the realm grows up to one of these shares of the way from the border to the island's end.
constexpr float SafeWorldbounds = 0.85f;
constexpr float CloseWorldbounds = 0.2f;
// Only a draw above 0.75 picks the far share, so about three bushes in four outside the realm stay
// near the border.
constexpr float CloseBushChance = 0.75f;
constexpr int BushAttempts = 5;
constexpr float BushDistanceFromFields = 4.f;
constexpr float BushDistanceFromCaves = 9.f;

constexpr float BoarSpawnDistance = 5.f;
constexpr float BoarDistanceFromForestEdge = 3.f;
constexpr float BoarGroupZ = 0.5f;

bool IsQuietEnoughForBoars(float x) {
  const Dominion& realm = *Managers::Inst()->dominion;
  const auto isNear = [x](const auto& member) {
    return Dominion::CheckIfIntersectSingle(x, BoarSpawnDistance, member);
  };
  const auto disturbs = [&](const Ref<Payable>& payable) {
    // Trees and upgrades are payables too, but are let through; otherwise a forest's own trees
    // could rule out the places inside it.
    return isNear(payable) && !payable.Is<PayableTree>() && !payable.Is<PayableUpgrade>();
  };
  return !realm.IsWithinWalls(x) && !isNear(realm.lighthouse) && !isNear(realm.wreckPlaceholder) &&
         std::ranges::none_of(realm.BeggarCamps, isNear) && std::ranges::none_of(realm.AllPortals(), isNear) &&
         std::ranges::none_of(realm.dogSpawns, isNear) &&
         std::ranges::none_of(Managers::Inst()->payables->AllPayables(), disturbs);
}

}  // namespace

void World::UpdateWinter() {
  if (IsBushDue() && int(_berryBushes.size()) < _berryBushMaxCount) {
    // The timer restarts before the search, so a search that finds no place also waits a full
    // interval.
    _lastBushPlacementTime = Time::time();
    PlaceBerryBush();
  }
  if (!boarSpawnGroup && !hasSpawnedBoarThisSeason) PlaceBoarGroup();
}

void World::ClearWinterAway() {
  // The field is emptied before the group is destroyed, so nothing that runs during the
  // destruction finds it there.
  if (boarSpawnGroup) Destroy(std::exchange(boarSpawnGroup, nullptr)->object());
  hasSpawnedBoarThisSeason = false;
  // One bush goes per interval: at the default 6 seconds, five bushes take about half a minute to
  // disappear.
  if (_berryBushes.empty() || !IsBushDue()) return;
  Pool::DespawnOrDestroy(_berryBushes[0]->object());
  _lastBushPlacementTime = Time::time();
}

// With the defaults of -1 and 6, the first bush is due once the time has passed 5 seconds.
bool World::IsBushDue() const { return Time::time() - _lastBushPlacementTime > _berryBushSpawnSeconds; }

void World::PlaceBerryBush() {
  const std::optional<float> x = FindBerryBushPlace();
  if (!x) return;
  const Ref<PayableBush> bush =
      Pool::Spawn(_berryBushPrefab, {*x, _berryBushPrefab->y(), _berryBushPrefab->z()}, 0.f, gameLayer);
  if (bush) AddBerryBush(bush);
}

std::optional<float> World::FindBerryBushPlace() {
  if (_berryBushTargetFarms) {
    // Each farmhouse gets a single draw and the first fitting place wins, so farmhouses early in
    // the list are favoured. A draw may land inside the borders, where CanPlaceBerryBush refuses
    // it.
    for (const Ref<Farmhouse>& farm : Managers::Inst()->dominion->GetFarmHouses()) {
      const float x = Random::Range(farm->x() - _berryBushMaxDist, farm->x() + _berryBushMaxDist);
      if (CanPlaceBerryBush(x)) return x;
    }
  }
  for (int attempt = 0; attempt < BushAttempts; ++attempt) {
    const Side side = Random::Value() < 0.5f ? Side::Left : Side::Right;
    const float x = PointOutsideRealm(side, Random::Value() > CloseBushChance ? SafeWorldbounds : CloseWorldbounds);
    if (CanPlaceBerryBush(x)) return x;
  }
  return std::nullopt;
}

float World::BerryBushHalfWidth() const {
  return _berryBushPrefab->GetComponentInChildren<SpriteRenderer>(true)->bounds().width / 2.f;
}

float World::PointOutsideRealm(Side side, float farFactor) const {
  const Ref<CliffPortalState> cave = Managers::Inst()->caveHelper->GetData(side).state;
  const float outer = cave ? cave->x() : worldBounds[side];
  const float border = Managers::Inst()->dominion->border[side];
  // With a border at 100, an outer end at 200 and a factor of 0.2, the far end is 100 + 100 * 0.2
  // = 120. The near end keeps half a bush's width off the border.
  return Random::Range(border + (outer - border) * farFactor, border + Sign(side) * BerryBushHalfWidth());
}

bool World::CanPlaceBerryBush(float x) {
  const Managers& managers = *Managers::Inst();
  Dominion& realm = *managers.dominion;
  const float halfWidth = BerryBushHalfWidth();
  const auto isGap = [x](const Ref<SpriteRenderer>& tile) {
    return tile && tile->bounds().Contains({x, GroundLevelHeight});
  };

  if (!HasAuth() || x < worldBounds.left || x > worldBounds.right) return false;
  // The realm is widened by half a bush, so that no part of one reaches over the border: with a
  // border at 50 and a half width of 1, 50.5 is refused and 51 passes.
  if (x > realm.border.left - halfWidth && x < realm.border.right + halfWidth) return false;
  if (Dominion::CheckIfIntersect(x, _berryBushMinSpacing, _berryBushes)) return false;
  if (!managers.payables->CanPayableFit(_berryBushPrefab, x, true)) return false;
  if (Dominion::CheckIfIntersect(x, BushDistanceFromFields, realm.Farmlands)) return false;
  if (managers.caveHelper->IsPositionInCave(x) || managers.caveHelper->IsPositionNearCave(x, BushDistanceFromCaves))
    return false;
  return std::ranges::none_of(_nonGroundTiles, isGap);
}

void World::PlaceBoarGroup() {
  boarViableForests.Clear();
  for (const Ref<Forest>& forest : forests) {
    // The margin is kept at both edges, so a forest must be wider than 6. One from 0 to 7 leaves
    // the stretch from 3 to 4.
    if (forest->GetRegion().width > 2.f * BoarDistanceFromForestEdge) boarViableForests.Add(forest);
  }
  if (boarViableForests.Length() == 0) return;

  const Ref<Forest> forest = boarViableForests[Random::Range(0, boarViableForests.sLength())];
  const Rect region = forest->GetRegion();
  const float x = Random::Range(region.xMin() + BoarDistanceFromForestEdge, region.xMax() - BoarDistanceFromForestEdge);
  // Only one place is tried per call. The season's flag stays unset on failure, so the next
  // UpdateWinter tries again.
  if (!IsQuietEnoughForBoars(x)) return;

  const Vector3 place(x, GroundLevelHeight, BoarGroupZ);
  RecvSpawnBoarBush(place);
  // RecvSpawnBoarBush does not set this field; the new group must have come through
  // NotifyBoarBushSpawned by now.
  boarSpawnGroup->Init(forest, place);
}

void World::RecvSpawnBoarBush(Vector3 position) {
  if (boarSpawnGroup) return Log::Info("Received boar spawn message, but we've already spawned one!");
  const Ref<SceneObject> prefab = BiomeData::GetAssetSwap(boarSpawnGroupPrefab);
  Pool::SpawnOrInstantiateGO(prefab, position, prefab->rotation(), gameLayer);
}

void World::NotifyBoarBushSpawned(Ref<BoarSpawnGroup> group) {
  boarSpawnGroup = group;
  hasSpawnedBoarThisSeason = true;
  SendBoarBushSpawn();
}

void World::SendBoarBushSpawn() const {
  if (boarSpawnGroup && HasAuth() && NetworkBigBoss::HasClientCaughtUp())
    StaticCalls::SpawnBoarBush.Send(boarSpawnGroup->position());
}
