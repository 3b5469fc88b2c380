#pragma once

#include "engine/engine.h"
#include "net/sync/network_soft_simulator.h"

class AudioEmitter;
class Damageable;
class NetworkSoftSimulator;
class Rigidbody;
class TrailRenderer;

/// A missile that flies point first. The host decides what its first contact does; a client only flies it.
class Arrow : public Component, public ISoftsimReceiver {
 public:
  int hitDamage = 1;
  int perfectDamageMultiplier = 2;
  bool shouldOrientate = true;
  bool canBounce = true;

  // A fire arrow sets its victim burning instead of wounding it.
  bool isFireArrow = false;
  int damagePerTick = 1;
  int damageTicks = 3;
  float damageDelayTime = 1.5f;
  float damageDelayOffset = 0.5f;

  Ref<AudioEmitter> wallHitSound;
  Ref<AudioEmitter> groundHitSound;
  Ref<AudioEmitter> waterHitSound;

  /// The shooter, who gets the credit for a hit.
  Ref<SceneObject> archer;

  void PerfectShot();
  void EnableTrail();
  /// For a shot that misses into the river.
  void DropInWater();
  void HitObject(Ref<SceneObject> target, bool physicalHit);

  void ReceiveInitialise() override;
  void PostRecvStop() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnLateUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Ref<Collider> other) override;

 private:
  void Wound(Ref<Damageable> target);
  void Stick(float despawnDelay);
  void Glance(bool physicalHit);
  void Deflect(float velocityFactor);
  void Land(float despawnDelay);
  Task Sink();

  Ref<Rigidbody> _rigidbody;
  Ref<Collider> _collider;
  Ref<TrailRenderer> _trail;
  Ref<NetworkSoftSimulator> _softSim;
  bool _hasHit = false;
  bool _perfect = false;
};
