#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/asset.h"
#include "engine/core/rect.h"
#include "engine/fields/reflect.h"
#include "engine/physics/outline.h"
#include "engine/scene/scene_object.h"

class b2Body;
class b2Fixture;
class Rigidbody;

/// How a solid surface grips and bounces. Two frictions meet as their geometric mean; the greater bounciness wins.
class PhysicsMaterial : public Asset {
 public:
  static constexpr float DefaultFriction = 0.4f;

  float friction = DefaultFriction;
  float bounciness = 0.f;
};

/// A shape on its object's layer that scales, mirrors and turns with the object.
///
/// A solid collider stops bodies; a trigger only reports what overlaps it. Either belongs to the nearest Rigidbody on
/// or above its object, and stands still without one. Contacts are reported to the components of both objects.
class Collider : public Component {
 public:
  bool isTrigger() const { return _isTrigger; }
  void setTrigger(bool trigger);

  Vector2 offset() const { return _offset; }
  void setOffset(Vector2 offset);

  Ref<PhysicsMaterial> material() const { return _material; }
  void setMaterial(Ref<PhysicsMaterial> material);

  Ref<Rigidbody> attachedRigidbody() const;
  /// The upright box around the shape, in the world.
  Rect bounds() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnParentChanged() override { Changed(); }
  void OnTransformChanged() override { Changed(); }
  void OnLayerChanged() override { Changed(); }
  void OnFieldsChanged() override { Changed(); }
  int activationOrder() const override { return deviceOrder; }

 protected:
  /// The shape as it lies in the world right now.
  virtual void Trace(Outline& outline) const = 0;
  void Changed();

 private:
  REFLECTED;
  friend class Simulation;
  friend class ColliderIndex;
  friend class ContactReporter;

  bool _isTrigger = false;
  Vector2 _offset{0.f, 0.f};
  Ref<PhysicsMaterial> _material;

  // The index's side of the collider.
  Outline _outline;
  Ref<Rigidbody> _rigidbody;
  uint32_t _serial = 0;  ///< New each time it enters the index, so a pooled object's contacts begin afresh.
  int _layer = -1;       ///< The layer it is filed under, or -1 while it is not in the index.
  int _slot = -1;
  bool _isStale = false;
  uint8_t _audience = 0;  ///< The kinds of contact that some component wants to hear of.

  // The simulation's side of a solid collider.
  b2Fixture* _fixture = nullptr;
  b2Body* _ownBody = nullptr;  ///< Carries the fixture when there is no Rigidbody.
  Outline _fixtureOutline;     ///< What the fixture was built from, relative to its body.
  bool _fixtureIsStale = false;
};

class BoxCollider : public Collider {
 public:
  Vector2 size() const { return _size; }
  void setSize(Vector2 size);

 private:
  REFLECTED;
  void Trace(Outline& outline) const override;

  Vector2 _size{1.f, 1.f};
};

class CircleCollider : public Collider {
 public:
  float radius() const { return _radius; }
  void setRadius(float radius);

 private:
  REFLECTED;
  void Trace(Outline& outline) const override;

  float _radius = 0.5f;
};

/// Collides as the convex hull of its points; build a hollow shape from several colliders.
class PolygonCollider : public Collider {
 public:
  const std::vector<Vector2>& points() const { return _points; }
  void setPoints(std::vector<Vector2> points);

 private:
  REFLECTED;
  void Trace(Outline& outline) const override;

  std::vector<Vector2> _points;
};
