#pragma once

#include "common/maths/v2i.h"

/// The eight compass directions, clockwise from up.
enum class OctDir { Up, UpRight, Right, DownRight, Down, DownLeft, Left, UpLeft };

namespace OctDirX {

/// The clockwise angle from `from` to `to`, where a whole turn is `circumference`. It may be negative.
float AngleCW(OctDir to, OctDir from = OctDir::Up, float circumference = 360.f);
/// The direction nearest to a clockwise angle, `up` being the angle of Up.
OctDir ToSimpleDir(float angle, float up = 0.f, float circumference = 360.f);
/// The direction of a vector seen on the ground plane, with z as up.
OctDir ToSimpleDirXZ(Vector3 a);
OctDir Negative(OctDir direction);

/// The step to the neighbouring cell; diagonals are not normalised.
v2i ToV2i(OctDir direction);
Vector3 ToV3XZ(OctDir direction);

}  // namespace OctDirX

inline v2i operator+(v2i cell, OctDir direction) { return cell + OctDirX::ToV2i(direction); }
inline v2i operator-(v2i cell, OctDir direction) { return cell - OctDirX::ToV2i(direction); }
