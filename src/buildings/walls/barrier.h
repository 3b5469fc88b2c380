#pragma once

#include "net/sync/animation_sync.h"
#include "units/fire/manual_attack_object.h"

class BoxCollider;
class Damageable;
class DebrisGroup;
class SpriteRenderer;

/// A thicket that a steed raises from the ground to hold enemies up, until they break it or it withers.
class Barrier : public ManualAttackObject, public IAnimReceiver {
 public:
  /// Starts to wither.
  void Despawn(Ref<SceneObject> killer) override;
  /// From the animation, when it is gone.
  void DespawnBarrier();

  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

  Event<Ref<Barrier>> OnDestroyed;

  float timeToLive = 60.f;  ///< 0: it never withers.
  Ref<DebrisGroup> debrisPrefab;
  Ref<SceneObject> Roots;  ///< Shown where it stands on a bridge.
  float MinDistanceFromBridge = 0.f;

 private:
  bool IsOnBridge() const;
  void StopBlocking();
  void ReceiveDamage();
  void DestroyBarrier();
  Task Wither();

  Ref<Animator> animator;
  Ref<AnimationSync> animationSync;
  Ref<Damageable> damageable;
  Ref<BoxCollider> boxCollider;
  Ref<SpriteRenderer> spriteRenderer;
};
