/*
 * Answers questions of place, facing and time for citizens from the realm, director and world that
 * Managers holds. Nothing is cached here, so each answer reflects the moment of the call. Realm
 * does not check that there is one, so code that may run during unloading has to ask HasRealm
 * first.
 */
#include "citizens/habits/bearings.h"

#include "common/scene/managers.h"
#include "common/units/mover.h"
#include "enemies/portals/portal.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "world/world.h"

namespace Bearings {

bool HasRealm() { return Managers::InstExists() && Managers::Inst()->dominion; }

Dominion& Realm() { return *Managers::Inst()->dominion; }

int TowardsCampfire(float x) { return Direction(x, Realm().campfirePosition); }

void Face(Mover& unit, Ref<SceneMember> target) {
  if (target) unit.SetDirection(SideOf(target->x() - unit.x()));
}

void KeepFacing(Mover& unit, Side side) {
  unit.SetFacingMode(side == Side::Left ? Mover::FacingMode::Left : Mover::FacingMode::Right);
}

void FaceInWorld(SceneMember& unit, bool right) {
  // A mirrored parent flips its children, so facing right under one takes a local scale of -1.
  // This replaces the unit's whole local scale, not just its sign.
  const bool isMirrored = unit.parent() && unit.parent()->worldScale().x < 0.f;
  unit.setLocalScale({right != isMirrored ? 1.f : -1.f, 1.f, 1.f});
}

float WallX(Side side) { return Realm().GetBorderSide(side, true); }

bool IsBeyondWalls(float x) { return x < WallX(Side::Left) || x > WallX(Side::Right); }

bool MustSetOff(float distance, float speed, float hour) {
  const Director& clock = *Managers::Inst()->director;
  // Travel time is turned into game hours: 30 units at speed 3 take 10 seconds, which is one hour
  // at 10 seconds per hour. To arrive by 18, one must leave once it is past 17.
  return clock.currentTime() > hour - distance / speed / clock.secondsPerInGameHour;
}

bool IsWallDutyDue(float x, Side side, float speed, float hour) {
  return !Realm().isSafe() || Realm().HasOverrideGuardPosition() || MustSetOff(std::abs(WallX(side) - x), speed, hour);
}

float KeepFromPortals(float x, float margin) {
  const auto limit = [&](Side side) {
    const Ref<Portal> portal = Realm().ClosestSpawner(side);
    // With a margin of 10, portals at -50 and 50 leave the range -40 to 40. A side without a
    // portal is limited by the world's bounds, and no margin is taken off.
    return portal ? portal->x() - margin * Sign(side) : Managers::Inst()->world->worldBounds[side];
  };
  return Mathf::Clamp(x, limit(Side::Left), limit(Side::Right));
}

}  // namespace Bearings
