#pragma once

#include "engine/engine.h"

class Rigidbody;

/// A rock from a cave's roof. One that lands flat digs itself in.
class FallingCaveRock : public Component {
 public:
  /// Lets it fall from where it has been put.
  void Init();
  void OnCollisionEnter(const Collision& collision) override;

  Vector3 initialVelocity{0.f, -2.f, 0.f};
  Ref<Rigidbody> thisRigidBody;
  Ref<Collider> thisCollider;
  Ref<SceneObject> dustPrefab;

 private:
  Task Embed();

  bool _hasCollided = false;
};
