#pragma once

#include "engine/engine.h"

class BaseSpriteFX;
class Rigidbody;

/// A piece of something breakable. It stays in place until it crumbles, then falls, raises dust and fades away.
class Debris : public Component {
 public:
  void Crumble();
  void ResetPosition();

  void OnCreate() override;
  void OnCollisionEnter(const Collision& collision) override;

  float crumbleOrder = 0.5f;  ///< The share of its group's damage at which it falls.
  float crumbleForce = 0.f;
  bool disableColliderOnGround = true;  ///< Once down, it lies on nothing but the ground.
  bool shakeCameraOnGround = false;
  bool disappear = true;
  Ref<SceneObject> dustParticlesPrefab;
  Vector3 originalPosition;

 private:
  Task Disappear();

  int _originalLayer = 0;
  bool _originalColliderEnabled = false;
  Ref<Collider> _collider;
  Ref<Rigidbody> _rigidbody;  // kinematic while the piece is in place
  Ref<BaseSpriteFX> _spriteFX;
};
