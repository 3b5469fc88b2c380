/*
 * Works out how far the realm reaches on either side of the campfire and passes that on to the
 * banners, the backdrop and the guards. CalculateBorderOnSide derives outerWall, intactWall and
 * border from _walls and the nearest portal; the banners follow later, once UpdateBorderTimers
 * finds _moveBordersTime reached. _orderedWalls holds the walls of a side from the inside out, for
 * lookups by order or position. Forest edges and portals are measured from the campfire too.
 */
#include "buildings/walls/wall.h"
#include "common/scene/managers.h"
#include "common/units/component_cacher.h"
#include "common/units/util.h"
#include "economy/border/payable_border.h"
#include "enemies/portals/portal.h"
#include "flow/game.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "realm/dominion.h"
#include "world/biome/biome_data.h"
#include "world/nature/forest.h"
#include "world/world.h"

namespace {

constexpr float kCalculationDelay = 0.03f;
constexpr float kBannerDelay = 5.f;
// A wall this near to the border is the border.
constexpr float kBorderTolerance = 0.5f;

/// Whether `x` lies strictly further out than `limit`.
bool IsBeyond(float x, Side side, float limit) { return Util::OnSideOf(x, side, limit); }

}  // namespace

// ---- Walls

void Dominion::AddWall(Ref<Wall> wall) {
  _walls.insert(wall);
  // The border has to count the new wall before InsertOrderedWall compares against it; an
  // outermost wall then lies at the border and goes to the end of its list.
  for (const Side side : BothSides) CalculateBorderOnSide(side);
  InsertOrderedWall(wall);
  OnBordersChanged();
  DistributePikemen();
}

void Dominion::InsertOrderedWall(Ref<Wall> wall) {
  const Side side = SideOfWall(wall->x());
  List<Wall>& walls = _orderedWalls[side];
  auto place = walls.end();
  const bool isAtBorder = IsBeyond(wall->x(), side, border[side] - Sign(side) * kBorderTolerance);
  if (!isAtBorder && !walls.empty()) {
    // Steps inwards until the next wall in is nearer to the camp. Among walls at 10, 15 and 30, a
    // new one at 20 starts in front of 30 and stays there, since 20 is beyond 15.
    --place;
    while (place != walls.begin() && !IsBeyond(wall->x(), side, place[-1]->x())) --place;
  }
  walls.insert(place, wall);
  RecalculateBGSectionAges(side);
}

void Dominion::DestroyWall(Ref<Wall> wall) {
  _walls.erase(wall);
  // Runs while the wall is still in _orderedWalls. CalculateBorderOnSide leaves the backdrop alone
  // when that list is empty, so erasing first would keep it standing after the loss of a side's
  // last wall.
  for (const Side side : BothSides) CalculateBorderOnSide(side);
  for (List<Wall>& walls : _orderedWalls) std::erase(walls, wall);
  RecalculateBGSectionAges(SideOfWall(wall->x()));
  OnBordersChanged();
  DistributePikemen();
}

void Dominion::ReplaceWall(Ref<Wall> wall) {
  _walls.erase(wall);
  for (const Side side : BothSides) {
    // border and outerWall are left as they were, so the realm keeps its reach until the next
    // calculation.
    intactWall[side] = FindOutermostWall(side, true);
    std::erase(_orderedWalls[side], wall);
  }
  DistributePikemen();
}

Ref<Wall> Dominion::GetWall(Side side, int order) const {
  const List<Wall>& walls = _orderedWalls[side];
  // Negative orders count from the outermost wall: with three walls, -1 becomes index 2, while -4
  // becomes -1 and gives null.
  if (order < 0) order += static_cast<int>(walls.size());
  return order >= 0 && order < std::ssize(walls) ? walls[order] : nullptr;
}

TechnologyAge Dominion::GetTechAgeForPosition(float x) const {
  const Side side = SideOfWall(x);
  for (const Ref<Wall>& wall : _orderedWalls[side]) {
    if (IsBeyond(wall->x(), side, x)) return wall->wallEraLevel;
  }
  return TechnologyAge::None;
}

// ---- Borders

float Dominion::GetBorderSide(Side side, bool useIntactWall) const {
  return useIntactWall && intactWall[side] ? intactWall[side]->x() : border[side];
}

void Dominion::CalculateBorders() {
  // A request during the delay doesn't restart it, so a burst of calls ends in one calculation.
  if (_calculateBordersDelay <= 0.f) _calculateBordersDelay = kCalculationDelay;
}

void Dominion::UpdateBorderTimers() {
  if (Time::time() >= _moveBordersTime) {
    _moveBordersTime = Mathf::MaxValue;
    MoveBorders();
  }
  if (_calculateBordersDelay <= 0.f) return;
  _calculateBordersDelay -= Time::deltaTime();
  if (_calculateBordersDelay <= 0.f) CalculateBordersNow();
}

void Dominion::CalculateBordersNow() {
  for (const Side side : BothSides) CalculateBorderOnSide(side);
  DistributeArchers();
  DistributePikemen();
  OnBordersChanged();
}

bool Dominion::CountsFor(Side side, Ref<Wall> wall) const {
  // A wall behind the nearest portal doesn't extend the realm; without a portal on that side there
  // is no outer limit.
  return IsBeyond(wall->x(), side, campfirePosition) &&
         (!closestPortal[side] || IsBeyond(closestPortal[side]->x(), side, wall->x()));
}

Ref<SceneObject> Dominion::FindOutermostWall(Side side, bool mustBeIntact) const {
  Ref<SceneObject> outermost;
  for (const Ref<Wall>& wall : _walls) {
    if (!CountsFor(side, wall) || (mustBeIntact && !wall->isIntact())) continue;
    if (!outermost || IsBeyond(wall->x(), side, outermost->x())) outermost = wall->object();
  }
  return outermost;
}

void Dominion::CalculateBorderOnSide(Side side) {
  previousExtent[side] = border[side];
  outerWall[side] = FindOutermostWall(side, false);
  intactWall[side] = FindOutermostWall(side, true);
  border[side] = outerWall[side] ? outerWall[side]->x() : campfirePosition + minDominionExtents * Sign(side);
  if (!_orderedWalls[side].empty()) SetBGBorderPoint(side, border[side]);

  const bool isJoining = !HasAuth() && !NetworkBigBoss::HasClientCaughtUp();
  // Every calculation sets the deadline anew, so changes at 0 and 3 on the clock move the banners
  // at 8. A client that is still catching up doesn't wait.
  _moveBordersTime = Time::time() + (isJoining ? 0.f : kBannerDelay);
}

void Dominion::MoveBorders() {
  for (const Side side : BothSides) MoveBorderOnSide(side);
}

void Dominion::MoveBorderOnSide(Side side) {
  Ref<PayableBorder>& banner = borderBanner[side];
  // Too near the campfire a side has no banner. With the campfire at 0 and a minimum distance of
  // 8, a left border at -6 falls short of -8.
  if (!IsBeyond(border[side], side, campfirePosition + borderPrefab->minCampfireDistance * Sign(side))) {
    if (banner) Destroy(banner->object());
    return;
  }
  if (castleBuilt) {
    if (!banner) {
      banner = Instantiate(BiomeData::GetPrefabSwap(borderPrefab), Managers::Inst()->world->gameLayer);
      banner->Setup(side);
    }
    banner->Move(border[side] + borderPrefab->distanceFromWall * Sign(side));
  }
  // Uses the outermost intact wall, whereas CalculateBorderOnSide set the backdrop by a border
  // that counts damaged walls as well.
  if (intactWall[side]) SetBGBorderPoint(side, intactWall[side]->x());
}

// ---- Forests

void Dominion::HandleOnForestSizeChanged() {
  if (Managers::Inst()->game->playingOrInMenuWithClient()) CalculateForestEdges();
}

void Dominion::CalculateForestEdges() {
  const Ref<Managers> managers = Managers::Inst();
  closestForest = managers->world->worldBounds;
  for (const Ref<Forest>& forest : managers->world->forests) {
    const Rect region = forest->GetRegion();
    // A forest that spans the campfire narrows neither side. Bounds of -100 to 100 with forests at
    // -60 to -40 and 30 to 50 leave -40 to 30, a cleared width of 70.
    if (region.xMax() < campfirePosition) closestForest.left = std::max(closestForest.left, region.xMax());
    if (region.xMin() > campfirePosition) closestForest.right = std::min(closestForest.right, region.xMin());
  }
  if (managers->game->playingOrInMenuWithClient()) {
    managers->stats->SetStat(Stat::ClearedLand, Mathf::Round(closestForest.right - closestForest.left));
  }
}

// ---- Portals

void Dominion::AddPortal(Ref<Portal> portal) {
  _portals.insert(portal);
  FindClosestPortals();
}

void Dominion::RemovePortal(Ref<Portal> portal) {
  if (_portals.erase(portal)) FindClosestPortals();
}

void Dominion::FindPortals() {
  _portals.clear();
  for (const Ref<Portal>& portal : Managers::Inst()->compCacher->GetAllComponents<Portal>()) _portals.insert(portal);
  FindClosestPortals();
}

void Dominion::FindClosestPortals() {
  for (const Side side : BothSides)
    closestPortal[side] = Util::FindClosestObjectOnSide(campfirePosition, _portals, ToBits(side));
}

Ref<Portal> Dominion::ClosestSpawner(Side side, bool checkOtherSideIfNoneFound) {
  if (_portals.empty()) FindPortals();
  const Ref<Portal> portal = Util::FindClosestObjectOnSide(campfirePosition, _portals, ToBits(side));
  return !portal && checkOtherSideIfNoneFound ? ClosestSpawner(Opposite(side)) : portal;
}

Ref<Portal> Dominion::ClosestSpawnerOnSameSideOfCampfire(Ref<SceneObject> target) {
  if (_portals.empty()) FindPortals();
  return Util::FindClosestObjectOnSameSide(target->x(), _portals, campfirePosition);
}

Side Dominion::UnblockedSideToRetreatTo(Ref<SceneObject> target) {
  const Ref<Portal> portal = ClosestSpawnerOnSameSideOfCampfire(target);
  const Side side = GetBorderSideForPosition(portal ? portal->x() : target->x());
  // A target outside the outer wall is sent further out, one inside it towards the other side:
  // with a right wall at 20, a target at 25 gives right and one at 15 gives left.
  return outerWall[side] ? SideOf(target->x() - outerWall[side]->x()) : side;
}

bool Dominion::IsBeforePortal(Ref<SceneObject> target) const {
  return std::ranges::all_of(BothSides, [&](Side side) {
    return !closestPortal[side] ||
           IsBeyond(closestPortal[side]->x() - workPortalDistance * Sign(side), side, target->x());
  });
}
