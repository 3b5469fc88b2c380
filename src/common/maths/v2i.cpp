/*
 * Reflects the two coordinates and holds the longer cell operations, most of which pass through
 * floating point.
 */
#include "common/maths/v2i.h"

#include "engine/fields/reflect.h"

REFLECT(v2i) {
  FIELD(x);
  FIELD(y);
}

void v2i::Set(unsigned index, int value) {
  if (index == 0) x = value;
  if (index == 1) y = value;
}

v2i v2i::Normalize(v2i a) { return a == zero ? zero : v2i(Vector2(a.x, a.y) / a.Magnitude()); }

v2i v2i::SimpleClamped(float newMaxMag) const {
  const Vector2 vector(x, y);
  if (glm::dot(vector, vector) <= newMaxMag * newMaxMag) return *this;
  return v2i(glm::floor(vector * newMaxMag / glm::length(vector)));
}

// Each axis steps on its own, so (0.9, 0, 0.3) gives (1, 0) and (0.7, 0, 0.7) gives (1, 1).
v2i v2i::DirectionXZ(Vector3 d) {
  constexpr float DeadZone = 0.35355338f;
  const auto step = [](float component) { return (component > DeadZone) - (component < -DeadZone); };
  return {step(d.x), step(d.z)};
}

std::string v2i::ToString() const { return Format("{{{0}, {1}}}", x, y); }
