/*
 * Converts between the eight directions, angles, vectors and grid steps. The arithmetic relies on
 * the enumerators running clockwise from zero: a direction's number counts eighths of a turn and
 * also indexes Steps, so the enum and the table must keep the same order.
 */
#include "common/maths/oct_dir.h"

#include "common/maths/mathf_x.h"

namespace {

constexpr int DirectionCount = 8;
constexpr v2i Steps[DirectionCount] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

// The limits between directions lie 22.5 degrees off the axes.
constexpr float CosOfLimit = 0.9238795f;
constexpr float SinOfLimit = 0.38268343f;

}  // namespace

float OctDirX::AngleCW(OctDir to, OctDir from, float circumference) {
  return float(int(to) - int(from)) * circumference / DirectionCount;
}

OctDir OctDirX::ToSimpleDir(float angle, float up, float circumference) {
  // Rounding comes before wrapping: with the defaults, 350 degrees is 7.78 eighths and rounds to
  // 8, one past UpLeft.
  return OctDir(MathfX::Wrap(Mathf::RoundToInt((angle - up) / (circumference / DirectionCount)), DirectionCount));
}

OctDir OctDirX::ToSimpleDirXZ(Vector3 a) {
  using enum OctDir;
  // A zero vector leaves here as Down and is never normalised.
  if (a.x == 0.f) return a.z > 0.f ? Up : Down;
  if (a.z == 0.f) return a.x > 0.f ? Right : Left;

  const Vector3 direction = Mathf::Normalized(a);
  const bool isRight = direction.x > 0.f;
  if (direction.z > CosOfLimit) return Up;
  if (direction.z < -CosOfLimit) return Down;
  if (direction.z > SinOfLimit) return isRight ? UpRight : UpLeft;
  if (direction.z > -SinOfLimit) return isRight ? Right : Left;
  return isRight ? DownRight : DownLeft;
}

OctDir OctDirX::Negative(OctDir direction) { return OctDir((int(direction) + DirectionCount / 2) % DirectionCount); }

// The unsigned cast turns a negative value into a large one, so out-of-range values on either side
// read the last step.
v2i OctDirX::ToV2i(OctDir direction) { return Steps[std::min(unsigned(direction), unsigned(OctDir::UpLeft))]; }

Vector3 OctDirX::ToV3XZ(OctDir direction) {
  const v2i step = ToV2i(direction);
  return {step.x, 0, step.y};
}
