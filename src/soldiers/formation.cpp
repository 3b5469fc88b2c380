/*
 * Keeps a line of units in slots and finds units for the empty ones. unitTypes and units run side
 * by side: the first says what a slot takes, the second who stands there, null for nobody.
 * StartRecruiting sets off a routine that every few seconds gathers candidates for each empty slot
 * and asks them by TryRecruit; RegisterUnit and UnregisterUnit fill and empty the slots. A unit's
 * place is worked out from the slots before its own, and GuideToSlot sends it there.
 */
#include "soldiers/formation.h"

#include "citizens/habits/bearings.h"
#include "citizens/habits/sounds.h"
#include "citizens/worker.h"
#include "common/collections/array_x.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/mover.h"
#include "enemies/portals/bomb.h"
#include "engine/render/debug_lines.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "soldiers/archer.h"
#include "soldiers/knight.h"
#include "soldiers/pikeman.h"
#include "units/damageable.h"
#include "world/cave/cave_helper.h"

using Bearings::Realm;

ENUM_NAMES(FormationType, Bomb, PassiveShieldWall, ActiveShieldWall);
ENUM_NAMES(FormationUnitType, Archer, Knight, Squire, Pikemen, Bomb, Gap, Player, Catapult, Ninja, Worker,
           AnyShieldedUnit, Total);

REFLECT(Formation, Component) {
  FIELD(formationType);
  FIELD(unitTypes);
  FIELD(UnitSpacing);
  FIELD(startOffset);
  FIELD(maxRecruitDistance);
  FIELD(overrideMoveSpeed);
  FIELD(overrideShootCooldown);
  FIELD(knightSlashRange);
  FIELD(followPlayer);
  FIELD(followBomb);
  FIELD(shieldWallVelocity);
  FIELD(retreatVelocity);
  FIELD(shieldWallBehindWallEndOffset);
  FIELD(shieldWallGuardPositionOffset);
  FIELD(formationPushBackPerHit);
  FIELD(pauseBeforeRush);
  FIELD(invulnerableTime);
  FIELD(passiveWallFormSound);
  FIELD(activeWallFormSound);
  FIELD(rushSound);
  FIELD(disbandSound);
}

namespace {

constexpr float kRecruitInterval = 5.f;
// This near its slot, a unit turns to face the enemy.
constexpr float kInSlotRange = 1.f;

bool Fits(const IFormationUnit& unit, FormationUnitType slot) {
  return std::ranges::count(unit.GetFormationUnitTypes(), slot) > 0;
}

}  // namespace

void IFormationUnit::FormationDestroy() { Pool::Despawn(unitObject()); }

void Formation::OnCreate() {
  units.resize(unitTypes.size());
  recruitRoutine = Skein::Create<&Formation::RecruitRoutine>(this);
  Realm().OnBordersChanged.Subscribe(this, &Formation::OnBordersChanged);
  Realm().OnBecameSafe.Subscribe(this, &Formation::OnBecameSafe);
}

void Formation::OnDisable() {
  if (!Bearings::HasRealm()) return;
  // presentUnits answers a copy, so UnregisterUnit may empty slots while this loop runs.
  for (const Ref<IFormationUnit>& unit : presentUnits()) UnregisterUnit(unit);
}

void Formation::SetSide(Side newSide) {
  side = newSide;
  lockSide = true;
}

// Until SetSide has locked it, this answers the side on which playerOne is; the code that places
// and recruits reads the field side itself.
Side Formation::GetSide() const { return lockSide ? side : Realm().GetBorderSideForPosition(Realm().playerOne->x()); }

// Slots

std::optional<int> Formation::SlotOf(Ref<IFormationUnit> unit) const {
  const int slot = ArrayX::IndexOfRef(units, unit);
  // Empty slots hold null, so a null unit could otherwise match one of them.
  if (!unit || slot < 0) return std::nullopt;
  return slot;
}

std::vector<Ref<IFormationUnit>> Formation::presentUnits() const {
  std::vector<Ref<IFormationUnit>> present = units;
  std::erase(present, nullptr);
  return present;
}

int Formation::HitPointsOf(const IFormationUnit& unit) {
  const Ref<Damageable> health = unit.unitObject()->GetComponent<Damageable>();
  return health ? health->GetActualHp() : 0;
}

// Fills from the last slot down: with Knight, Archer, Archer the first archer gets slot 2 and the
// next slot 1. False means that no free slot takes the unit. Damage is listened to only when hits
// push the formation back.
bool Formation::RegisterUnit(Ref<IFormationUnit> unit) {
  for (auto slot = std::ssize(units) - 1; slot >= 0; --slot) {
    if (units[slot] || !Fits(*unit, unitTypes[slot])) continue;
    units[slot] = unit;
    const Ref<Damageable> health = unit->unitObject()->GetComponent<Damageable>();
    if (health && formationPushBackPerHit > 0.f) health->OnReceiveDamage.Subscribe(this, &Formation::OnUnitDamaged);
    return true;
  }
  return false;
}

void Formation::UnregisterUnit(Ref<IFormationUnit> unit) {
  const std::optional<int> slot = SlotOf(unit);
  if (!slot) return Log::Error(this, "Trying to unregister unit that wasn't in formation: {0}", unit->unitObject());
  if (const auto health = unit->unitObject()->GetComponent<Damageable>()) health->OnReceiveDamage.UnsubscribeAll(this);
  // The slot is emptied last, so the unit can still be found in the formation during both
  // callbacks.
  unit->OnFormationRushEnd();
  unit->OnLeaveFormation();
  units[*slot] = nullptr;
}

void Formation::Swap(Ref<IFormationUnit> oldUnit, Ref<IFormationUnit> newUnit) {
  // The old unit goes first, so that its slot is free when the new one asks to join. Nothing here
  // ties the newcomer to that very slot.
  UnregisterUnit(oldUnit);
  newUnit->TryRecruit(this);
}

bool Formation::UnitsInFormation(float minDistance, bool includeAll) const {
  const auto isInPlace = [&](Ref<IFormationUnit> unit) {
    return std::abs(unit->unitObject()->x() - GetXPosForUnit(unit)) <= minDistance;
  };
  const std::vector<Ref<IFormationUnit>> present = presentUnits();
  // any_of also rules out an empty formation, for which all_of alone would be true.
  return std::ranges::any_of(present, isInPlace) && (!includeAll || std::ranges::all_of(present, isInPlace));
}

void Formation::DestroyAll() {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  for (const Ref<IFormationUnit>& unit : presentUnits()) unit->FormationDestroy();
}

// Places

float Formation::GetXPosForIndex(int index, bool ignoreInactive) const {
  // Empty slots take no room unless ignoreInactive is set. With a start offset of 1, gaps of 2 and
  // slot 1 empty, slot 3 lies at 1 + 2 + 2 = 5, or at 7 when all slots count. The sign then
  // mirrors it for the side.
  float offset = startOffset;
  for (int slot = 0; slot < index; ++slot) {
    if (ignoreInactive || units[slot]) offset += GapForUnit(unitTypes[slot]);
  }
  return offset * Sign(side);
}

float Formation::GetXPosForUnit(Ref<IFormationUnit> unit) const {
  const std::optional<int> slot = SlotOf(unit);
  // The 0 for a unit without a slot is also a real place in the world, so ask only for registered
  // units.
  return slot ? x() + GetXPosForIndex(*slot) : 0.f;
}

// Counts from the formation's own x, unlike GetXPosForUnit, and takes the first slot of the kind;
// 0 when there is none.
float Formation::GetXPosForUniqueType(UnitTypes type) const {
  const auto slot = std::ranges::find(unitTypes, type);
  return slot == unitTypes.end() ? 0.f : GetXPosForIndex(static_cast<int>(slot - unitTypes.begin()));
}

void Formation::GuideToSlot(Ref<IFormationUnit> unit, Mover& mover, float ownSpeed) const {
  const float goal = GetXPosForUnit(unit);
  mover.SetGoalNoSkein(goal, overrideMoveSpeed > 0.f ? overrideMoveSpeed : ownSpeed);
  Bearings::KeepFacing(mover, std::abs(goal - mover.x()) < kInSlotRange ? side : SideOf(goal - mover.x()));
}

void Formation::TeleportAllToFormationPosition() {
  for (const Ref<IFormationUnit>& unit : presentUnits()) {
    if (!Fits(*unit, UnitTypes::Bomb)) unit->unitObject()->setX(GetXPosForUnit(unit));
  }
}

void Formation::DebugDrawLineSequence(Vector2 offset, std::span<const Vector2> points) const {
  const Vector2 mirror{Sign(side), 1.f};
  for (size_t end = 1; end < points.size(); ++end) {
    DebugLines::Add(offset + points[end - 1] * mirror, offset + points[end] * mirror, Color::white, 0.f);
  }
}

// Recruiting

void Formation::StartRecruiting() {
  if (formationType == FormationType::PassiveShieldWall) Sounds::PlayAt(passiveWallFormSound, *this);
  if (formationType == FormationType::ActiveShieldWall) Sounds::PlayAt(activeWallFormSound, *this);
  recruitRoutine->Start({.resetIfStarted = true});
}

ROUTINE(Formation::RecruitRoutine);
Routine::Steps Formation::RecruitRoutine() {
  while (isActiveAndEnabled()) {
    co_yield Wait::ForUpdate;
    // In the cave a round is skipped, but the routine lives on and tries again five seconds later.
    // Once it has ended because the formation was disabled, StartRecruiting has to set it off
    // again.
    if (!Managers::Inst()->caveHelper->InCave()) Recruit();
    co_yield Wait::For().Seconds(kRecruitInterval);
  }
}

void Formation::Recruit() {
  bool hasGrown = false;
  for (auto slot = std::ssize(units) - 1; slot >= 0; --slot) {
    if (!units[slot] && RecruitFor(unitTypes[slot])) hasGrown = true;
  }
  if (!hasGrown || formationType != FormationType::PassiveShieldWall) return;

  // A wall in a breach forms on whoever stands furthest out.
  float furthest = 0.f;
  for (const Ref<IFormationUnit>& unit : presentUnits())
    furthest = std::max(furthest, unit->unitObject()->x() * Sign(side));
  // With units at -12 and -15 on the negative side the furthest is 15, so the wall moves to -15.
  // This happens only in a round that has added someone.
  setX(furthest * Sign(side));
}

bool Formation::RecruitFor(UnitTypes kind) {
  const auto distanceOf = [this](Ref<IFormationUnit> unit) { return Bearings::Distance(*this, *unit->unitObject()); };
  GatherCandidates(kind);
  if (formationType == FormationType::ActiveShieldWall) {
    std::ranges::stable_sort(recruitableUnits, std::greater(), [](const auto& unit) { return HitPointsOf(*unit); });
  } else {
    std::ranges::stable_sort(recruitableUnits, std::less(), distanceOf);
  }
  // Stops at the first who accepts. TryRecruit stands last because it does the joining, and must
  // not be called on anyone out of reach or unable. A maxRecruitDistance of zero or less means no
  // limit.
  return std::ranges::any_of(recruitableUnits, [&](Ref<IFormationUnit> unit) {
    const bool isInReach = maxRecruitDistance <= 0.f || distanceOf(unit) <= maxRecruitDistance;
    return isInReach && unit->CanJoinFormation(formationType, side) && unit->TryRecruit(this);
  });
}

// Archers and workers get into slots of their own kind only by way of another slot, or with their knight.
void Formation::GatherCandidates(UnitTypes kind) {
  const auto add = [this](const auto& roster) {
    recruitableUnits.insert(recruitableUnits.end(), roster.begin(), roster.end());
  };
  // The list is kept between calls, so the last slot's candidates must go first. Kinds not named
  // below get none, and RecruitFor then answers false.
  recruitableUnits.clear();
  if (kind == UnitTypes::Knight || kind == UnitTypes::AnyShieldedUnit) add(Realm().knights());
  if (kind == UnitTypes::AnyShieldedUnit) {
    add(Realm().Archers());
    add(Realm().Workers());
  }
  if (kind == UnitTypes::Pikemen) add(Realm().Pikemen());
  if (kind == UnitTypes::Bomb) {
    if (const Ref<Bomb> bomb = Managers::Inst()->caveHelper->Getbomb(side)) recruitableUnits.push_back(bomb);
  }
}
