#pragma once

#include "common/units/side.h"

class Dominion;
class Mover;

/// What townsfolk work out about their place in the realm.
namespace Bearings {

/// There is none while its scene is being unloaded, and asking for it then is a fault.
bool HasRealm();
Dominion& Realm();

/// How far apart two things stand along the island.
inline float Distance(const SceneMember& a, const SceneMember& b) { return std::abs(a.x() - b.x()); }
/// 1 when `to` lies right of `from`, else -1.
inline int Direction(float from, float to) { return to > from ? 1 : -1; }
int TowardsCampfire(float x);

/// Turns a unit to face something, unless that is gone.
void Face(Mover& unit, Ref<SceneMember> target);
/// Makes a unit face one way, wherever it walks.
void KeepFacing(Mover& unit, Side side);
/// Turns a unit to face a way in the world, however its parents are mirrored.
void FaceInWorld(SceneMember& unit, bool right);

/// The outermost intact wall of a side, or its border when it has none.
float WallX(Side side);
bool IsBeyondWalls(float x);

/// Whether the day is so far gone that one must set off now to cover `distance` by the given hour.
bool MustSetOff(float distance, float speed, float hour);
/// Whether a defender at `x` belongs at the wall: by night, on a horn call, or to be there by the given hour.
bool IsWallDutyDue(float x, Side side, float speed, float hour);

/// `x`, or the nearest place that lies `margin` short of the first portal on either side.
float KeepFromPortals(float x, float margin);

}  // namespace Bearings
