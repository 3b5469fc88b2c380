#include "engine/physics/physics.h"

#include "engine/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/simulation.h"

REFLECT(PhysicsSettings::Row) {
  FIELD(layer);
  FIELD(meets);
}

REFLECT(PhysicsSettings, Asset) {
  FIELD(gravity);
  FIELD(matrix);
}

namespace Physics {
namespace {

const FrameSystem step(FramePhase::Physics, [] { Simulation::Inst().Step(Time::fixedDeltaTime()); });
const FrameSystem interpolation(FramePhase::Canvas,
                                [] { Simulation::Inst().Interpolate(1.f - Time::fixedStepFraction()); });

int Overlap(const Outline& shape, LayerMask layers, std::span<Ref<Collider>> results) {
  if (results.empty()) return 0;
  size_t count = 0;
  Simulation::Inst().Index().ForEachNear(shape.box, layers.bits, [&](Collider& collider, const Outline& outline) {
    if (outline.Overlaps(shape)) results[count++] = &collider;
    return count < results.size();
  });
  return int(count);
}

Ref<Collider> FirstOverlap(const Outline& shape, LayerMask layers) {
  Ref<Collider> first;
  Overlap(shape, layers, {&first, 1});
  return first;
}

Outline Area(Vector2 corner, Vector2 oppositeCorner) {
  return Outline::Rectangle(Aabb::Between(corner, oppositeCorner));
}

/// A circle of no size, which also counts as its own box so that rectangles take the quick test.
Outline Point(Vector2 point) {
  Outline outline = Outline::Circle(point, 0.f);
  outline.fillsBox = true;
  return outline;
}

}  // namespace

Vector2 gravity() { return Simulation::Inst().gravity(); }
double SolverSeconds() { return Simulation::Inst().solverSeconds(); }

int OverlapPoint(Vector2 point, LayerMask layers, std::span<Ref<Collider>> results) {
  return Overlap(Point(point), layers, results);
}

int OverlapArea(Vector2 corner, Vector2 oppositeCorner, LayerMask layers, std::span<Ref<Collider>> results) {
  return Overlap(Area(corner, oppositeCorner), layers, results);
}

int OverlapCircle(Vector2 center, float radius, LayerMask layers, std::span<Ref<Collider>> results) {
  return Overlap(Outline::Circle(center, radius), layers, results);
}

Ref<Collider> OverlapPoint(Vector2 point, LayerMask layers) { return FirstOverlap(Point(point), layers); }

Ref<Collider> OverlapArea(Vector2 corner, Vector2 oppositeCorner, LayerMask layers) {
  return FirstOverlap(Area(corner, oppositeCorner), layers);
}

Ref<Collider> OverlapCircle(Vector2 center, float radius, LayerMask layers) {
  return FirstOverlap(Outline::Circle(center, radius), layers);
}

std::optional<Hit> Linecast(Vector2 from, Vector2 to, LayerMask layers) {
  std::optional<Hit> nearest;
  const auto consider = [&](Collider& collider, const Outline& outline) {
    const std::optional<float> fraction = outline.Cast(from, to);
    if (fraction && (!nearest || *fraction < nearest->fraction)) {
      nearest = Hit{&collider, from + (to - from) * *fraction, *fraction};
    }
    return true;
  };
  Simulation::Inst().Index().ForEachNear(Aabb::Between(from, to), layers.bits, consider);
  return nearest;
}

}  // namespace Physics
