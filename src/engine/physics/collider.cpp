/*
 * Tells the simulation when a collider changes and works out each shape's outline in the world.
 * Setters other than the material's go through Changed, which marks an active collider stale; an
 * inactive one is marked when it is enabled. The Trace methods compute the outline afresh from the
 * object's current transform.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/simulation.h"

REFLECT(PhysicsMaterial, Asset) {
  FIELD(friction);
  FIELD(bounciness);
}

REFLECT(Collider, Component) {
  PROPERTY(isTrigger);
  PROPERTY(offset);
  PROPERTY(material);
}

REFLECT(BoxCollider, Collider) { PROPERTY(size); }
REFLECT(CircleCollider, Collider) { PROPERTY(radius); }
REFLECT(PolygonCollider, Collider) { PROPERTY(points); }

namespace {

Vector2 ToWorld(const SceneObject& object, Vector2 point) { return object.TransformPoint(Vector3(point, 0.f)); }

}  // namespace

void Collider::OnEnable() { Simulation::Inst().MarkStale(*this); }
void Collider::OnDisable() { Simulation::Inst().Remove(*this); }

void Collider::Changed() {
  if (isActiveAndEnabled()) Simulation::Inst().MarkStale(*this);
}

void Collider::setTrigger(bool trigger) {
  if (std::exchange(_isTrigger, trigger) != trigger) Changed();
}

void Collider::setOffset(Vector2 offset) {
  if (std::exchange(_offset, offset) != offset) Changed();
}

void Collider::setMaterial(Ref<PhysicsMaterial> material) {
  // A new material leaves the outline alone, so the collider is not marked stale. This call is
  // made for disabled colliders as well.
  if (std::exchange(_material, material) != material) Simulation::Inst().UpdateMaterial(*this);
}

Ref<Rigidbody> Collider::attachedRigidbody() const { return object()->GetComponentInParent<Rigidbody>(); }

// Traces anew instead of using the stored outline, so it also reflects changes that the simulation
// has not yet taken in.
Rect Collider::bounds() const {
  Outline outline;
  Trace(outline);
  return Rect::MinMax(outline.box.min, outline.box.max);
}

void BoxCollider::setSize(Vector2 size) {
  if (std::exchange(_size, size) != size) Changed();
}

void BoxCollider::Trace(Outline& outline) const {
  const SceneObject& owner = *object();
  // Offset and size are in the object's own space: offset (2, 0) and size (1, 1) give corners
  // (1.5, -0.5) and (2.5, 0.5) before the transform.
  const Vector2 low = offset() - _size / 2.f;
  const Vector2 high = offset() + _size / 2.f;
  // Without rotation the box stays upright, so two opposite corners describe it; a turned one
  // needs all four.
  if (owner.rotation() == 0.f) {
    outline = Outline::Rectangle(Aabb::Between(ToWorld(owner, low), ToWorld(owner, high)));
    return;
  }
  const std::array corners{ToWorld(owner, low), ToWorld(owner, {high.x, low.y}), ToWorld(owner, high),
                           ToWorld(owner, {low.x, high.y})};
  outline = Outline::Hull(corners);
}

void CircleCollider::setRadius(float radius) {
  if (std::exchange(_radius, radius) != radius) Changed();
}

void CircleCollider::Trace(Outline& outline) const {
  const Vector3 scale = object()->worldScale();
  // A circle cannot become an ellipse, so the larger scale wins, with mirroring ignored: radius
  // 0.5 at scale (-3, 2) gives 1.5.
  outline = Outline::Circle(ToWorld(*object(), offset()), _radius * std::max(std::abs(scale.x), std::abs(scale.y)));
}

void PolygonCollider::setPoints(std::vector<Vector2> points) {
  // Unlike the other setters this compares nothing, so setting equal points marks the collider
  // stale too.
  _points = std::move(points);
  Changed();
}

void PolygonCollider::Trace(Outline& outline) const {
  std::vector<Vector2> corners;
  corners.reserve(_points.size());
  // The offset is added before the transform, so it turns and scales with the object.
  for (Vector2 point : _points) corners.push_back(ToWorld(*object(), point + offset()));
  outline = Outline::Hull(corners);
}
