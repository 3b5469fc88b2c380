/*
 * Posts the realm's soldiers: archers to towers and to either side, pikemen to walls, shield walls
 * in front of the realm, and knights by rank. The distributions start afresh from the unit sets,
 * sort a snapshot by position or distance and give orders in that sequence. A horn call overrides
 * the guard position until it is repeated or the realm becomes safe, and pikemen follow it through
 * MannedWalls.
 */
#include "buildings/walls/wall.h"
#include "common/scene/managers.h"
#include "economy/shops/payable_shield.h"
#include "economy/statues/deity.h"
#include "realm/dominion.h"
#include "soldiers/archer.h"
#include "soldiers/berserker.h"
#include "soldiers/formation.h"
#include "soldiers/guard_slot.h"
#include "soldiers/knight.h"
#include "soldiers/pikeman.h"
#include "world/biome/biome_holder.h"
#include "world/world.h"

namespace {

constexpr int kFrontRankReadiness = 3;

/// Units in the order of a key that is worked out once for each. Every distribution has its own, because giving orders
/// may start another.
template <class Unit>
class Lineup {
 public:
  void Add(Ref<Unit> unit, float key) { _entries.emplace_back(key, unit); }
  // Call this after the last Add and before reading by place. Units with equal keys keep the order
  // in which they were added.
  void Sort() { std::ranges::stable_sort(_entries, {}, &Entry::first); }

  int size() const { return static_cast<int>(_entries.size()); }
  float KeyAt(int place) const { return _entries[place].first; }
  Ref<Unit> operator[](int place) const { return _entries[place].second; }

 private:
  using Entry = std::pair<float, Ref<Unit>>;
  std::vector<Entry> _entries;
};

}  // namespace

// ---- The horn

Dominion::GuardPosition Dominion::GetGuardPosition(Side side, bool useIntactWall) const {
  // The override answers for both sides, so the returned side can differ from the one asked for.
  if (_hasOverrideGuardPosition) return {_overrideGuardSide, _overrideGuardPosition};
  return {side, useIntactWall && intactWall[side] ? intactWall[side]->x()
                                                  : campfirePosition + minDominionExtents * Sign(side)};
}

bool Dominion::TryHornCall(float tempGuardPosition, Ref<Wall> tempGuardWall, float hornWallOffset) {
  // Calling again for the same wall takes the order back.
  if (_hasOverrideGuardPosition &&
      (_overrideGuardPosition == tempGuardPosition || _overrideGuardWall == tempGuardWall)) {
    _hasOverrideGuardPosition = false;
  } else {
    _hasOverrideGuardPosition = true;
    _overrideGuardSide = SideOfWall(tempGuardPosition);
    // The offset points away from the camp: with an offset of 2, a call at 30 on the right is
    // stored as 32 and one at -30 on the left as -32.
    _overrideGuardPosition = tempGuardPosition + Sign(_overrideGuardSide) * hornWallOffset;
    _overrideGuardWall = tempGuardWall;
  }
  DistributePikemen();
  return HasOverrideGuardPosition();
}

// ---- Archers

void Dominion::AddGuardSlot(Ref<GuardSlot> slot) {
  _guardSlots.insert(slot);
  DistributeTowerArchers();
}

void Dominion::DistributeArchers() {
  DistributeTowerArchers();
  DistributeFreeArchers();
}

void Dominion::DistributeTowerArchers() {
  for (const Ref<GuardSlot>& slot : std::vector(_guardSlots.items())) {
    if (!slot) continue;
    if (!slot->archer) {
      if (slot->isValidGuardSlot()) FetchArchersForJob(slot->object(), 1);
    } else if (isSafe() && !slot->isValidGuardSlot()) {
      // An archer whose slot has become invalid stays in it for as long as the realm is unsafe.
      slot->archer->ExitGuardSlot();
    }
  }
}

// The sides are evened out, knights' soldiers included, but each end of the line keeps at least its outermost archer.
void Dominion::DistributeFreeArchers() {
  Lineup<Archer> free;
  Sided<int> soldiers;
  for (const Ref<Archer>& archer : _archers) {
    if (archer->isAvailable()) free.Add(archer, archer->x());
    if (archer->isKnightSoldier()) ++soldiers[archer->side()];
  }
  free.Sort();

  const int target = (soldiers.left + soldiers.right + free.size()) / 2;
  Sided<int> depth;
  for (int place = 0; place < free.size(); ++place) {
    // The leftmost archer goes left, even when alone, and the last of several goes right. With 3
    // soldiers on the left, 1 on the right and 6 free archers the target is 5, so two archers go
    // left and four go right.
    const bool goesLeft = place == 0 || (place < free.size() - 1 && soldiers.left + depth.left < target);
    const Side side = goesLeft ? Side::Left : Side::Right;
    free[place]->SetGuardSide(side, depth[side]++);
  }
}

void Dominion::FetchArchersForJob(Ref<SceneObject> jobObject, int numArchers, float maxRange) {
  Lineup<Archer> nearest;
  int reserve = minFreeArchers;
  for (const Ref<Archer>& archer : _archers) {
    if (archer->IsAvailableForJob(jobObject)) {
      nearest.Add(archer, std::abs(archer->x() - jobObject->x()));
    } else if (archer->isAvailable() && reserve > 0) {
      --reserve;
    }
  }
  // Available archers who can't take this job already count towards the reserve. With a minimum of
  // 4, three such archers and five candidates, one candidate is held back and at most four are
  // sent.
  const int count = std::min(numArchers, nearest.size() - reserve);
  if (count <= 0) return;
  nearest.Sort();
  for (int place = 0; place < count; ++place) {
    // An archer out of range is not replaced, since the rest of the lineup is no nearer; the job
    // may get fewer than it asked for.
    if (nearest.KeyAt(place) < maxRange) nearest[place]->AssignJob(jobObject);
  }
}

// ---- Pikemen

void Dominion::DistributePikemen() {
  for (const Side side : BothSides) DistributePikemenForSide(side);
}

/// From the outside in.
Dominion::List<Wall> Dominion::MannedWalls(Side side) const {
  List<Wall> walls(_orderedWalls[side].rbegin(), _orderedWalls[side].rend());
  if (_hasOverrideGuardPosition && _overrideGuardSide == side) {
    // Drops the walls outside the horn's wall: from C, B, A with the horn at B, B and A remain. If
    // that wall is no longer listed, the search returns the end and the result is empty.
    walls.erase(walls.begin(), std::ranges::find(walls, _overrideGuardWall));
  } else {
    std::erase_if(walls, [](const Ref<Wall>& wall) { return !wall->isIntact(); });
  }
  return walls;
}

void Dominion::DistributePikemenForSide(Side side) {
  if (_orderedWalls[side].empty() || _pikemen.empty()) return;
  Lineup<Pikeman> outermost;
  for (const Ref<Pikeman>& pikeman : _pikemen) {
    // Gives the outermost pikeman the smallest key on either side: 30 on the right and -30 on the
    // left both become -30.
    if (pikeman->side == side) outermost.Add(pikeman, -Sign(side) * pikeman->x());
  }
  outermost.Sort();

  const List<Wall> walls = MannedWalls(side);
  for (int place = 0; place < outermost.size(); ++place) {
    // The innermost manned wall takes the surplus. With three to a wall, two walls and eight
    // pikemen, places 0 to 2 and 3 to 5 get readiness 3, 2, 1, and places 6 and 7 join the second
    // wall with 0 and -1. maxPikemenPerWall must not be zero.
    const int post = walls.empty() ? 0 : std::min(place / maxPikemenPerWall, static_cast<int>(walls.size()) - 1);
    outermost[place]->Assign(walls.empty() ? nullptr : walls[post],
                             kFrontRankReadiness - (place - post * maxPikemenPerWall));
  }
}

// ---- Shield walls

void Dominion::CheckShouldSpawnShieldWall(Ref<Wall> destroyedWall) {
  const Side side = SideOfWall(destroyedWall->x());
  // outerWall must still name the fallen wall, so this has to run before DestroyWall recalculates
  // the border.
  if (isSafe() || outerWall[side] != destroyedWall->object()) return;
  TrySpawnShieldWall(destroyedWall->position(), side, FormationType::PassiveShieldWall);
}

Ref<Formation> Dominion::TrySpawnShieldWall(Vector3 position, Side side, FormationType type) {
  const bool isFrostreach = BiomeHolder::Inst()->BiomeIndex() == BiomeHolder::FrostreachBiomeIndex;
  // A side holds one shield wall at a time; its entry must be empty again before another can form.
  if (!isFrostreach || type == FormationType::Bomb || shieldWalls[side]) return nullptr;
  const Ref<Formation> prefab =
      type == FormationType::PassiveShieldWall ? passiveShieldWallPrefab : activeShieldWallPrefab;
  const Ref<Formation> formation = Instantiate(prefab, position, 0.f, Managers::Inst()->world->gameLayer);
  formation->SetSide(side);
  formation->StartRecruiting();
  shieldWalls[side] = formation;
  return formation;
}

void Dominion::TrySpawnActiveShieldWall(Side side, Vector3 position, float offsetFromOuterWall) {
  const float anchor = outerWall[side] ? outerWall[side]->x() : border[side];
  if (const Ref<Formation> formation = TrySpawnShieldWall(position, side, FormationType::ActiveShieldWall)) {
    formation->SetTargetPosition(anchor + Sign(side) * offsetFromOuterWall);
  }
}

// ---- Knights

void Dominion::AddKnight(Ref<Knight> knight) {
  _knights.insert(knight);
  RankKnights();
}

void Dominion::RemoveKnight(Ref<Knight> knight) {
  _knights.erase(knight);
  RankKnights();
}

void Dominion::RankKnights() {
  Sided<int> ranks;
  // Ranks start at 1 on each side and follow the order of the set, so they close up after a
  // removal.
  for (const Ref<Knight>& knight : _knights) knight->rank = ++ranks[knight->side];
}

int Dominion::NumKnightsOnSide(Side side) const {
  return static_cast<int>(
      std::ranges::count_if(_knights, [=](const Ref<Knight>& knight) { return knight->side == side; }));
}

void Dominion::RecalculateBanners() {
  for (const Ref<PayableShield>& stand : std::vector(_payableShields.items())) {
    const auto carriesIt = [&](const Ref<Knight>& knight) { return knight->shieldShop == stand; };
    const auto leadsFromIt = [&](const Ref<Berserker>& berserker) { return berserker->leaderShop == stand; };
    const bool held = std::ranges::any_of(_knights, carriesIt) || std::ranges::any_of(_berserkers, leadsFromIt);
    if (stand->status() == ShieldStandStatus::Taken && !held) {
      stand->setStatus(ShieldStandStatus::Broken);
    }
  }
}

void Dominion::ActivateStatueBuffForCollection(Deity deity) {
  if (deity != Deity::Knight) return;
  for (const Ref<Knight>& knight : _knights) knight->ActivateStatueBuff();
}
