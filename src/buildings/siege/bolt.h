#pragma once

#include "net/authority_req.h"
#include "net/sync/network_soft_simulator.h"

class AudioEmitter;
class Rigidbody;
class TrailRenderer;

/// A ballista's bolt. It passes through a whole file of enemies, and sticks in the first wall or the ground.
class Bolt : public Component, public ISoftsimReceiver, public IAuthorityReq {
  REFLECTED

 public:
  /// Lies still, in the groove or where it struck.
  void Hold();
  /// Flies the way it points.
  void Launch();
  void HitObject(Ref<Collider> collider);

  void ReceiveInitialise() override;
  void PostRecvStop() override;
  /// It flies where its own physics take it, whoever holds authority.
  void HandleAuthorityChange(bool) override {}

  void OnCreate() override;
  void OnEnable() override;
  void OnLateUpdate() override;
  void OnTriggerEnter(Ref<Collider> other) override { HitObject(other); }

  int damage = 0;
  int maxHits = 8;
  float shootForce = 0.f;  ///< Set by the ballista.
  Ref<AudioEmitter> impactSound;

 private:
  void Stick();

  Ref<Rigidbody> _rigidbody;
  Ref<Collider> _collider;
  Ref<TrailRenderer> _trail;
  Ref<NetworkSoftSimulator> softsimComp;
  OrderedSet<Ref<SceneObject>> _hitObjects;
  bool _stuck = false;
};
