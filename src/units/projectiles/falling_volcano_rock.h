#pragma once

#include "engine/engine.h"
#include "net/rpcable.h"

class AudioEmitter;
class Rigidbody;
class Sprite;
class SpriteRenderer;

/// A rock from the sky that throws aside whoever stands where it lands. Some crack open and free tough trolls.
class FallingVolcanoRock : public Component, public IRPCable {
 public:
  Ref<Sprite> nonSpawningSprite;
  Ref<Sprite> spawningSprite;
  Ref<SpriteRenderer> spriteRenderer;
  Ref<Rigidbody> thisRigidBody;
  Ref<Collider> thisCollider;
  Ref<SceneObject> dustPrefab;
  Ref<AudioEmitter> impactSound;
  Vector3 initialVelocity{0.f, -2.f, 0.f};  ///< Also how fast it sinks into the ground.
  float attackRange = 1.f;
  int damage = 2;
  float jumpVelocity = 5.f;

  /// Starts the fall, on the host.
  void Init(bool shouldSpawn);

  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  void OnEnable() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void ShowCargo(bool shouldSpawn);
  void StrikeBystanders();
  void ReleaseTrolls();
  Task Embed();

  bool _shouldSpawn = false;
  bool _hasCollided = false;

  HostCall<bool> _shouldSpawnCall{this, &FallingVolcanoRock::ShowCargo};
};
