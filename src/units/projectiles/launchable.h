#pragma once

#include "engine/engine.h"
#include "net/authority_req.h"
#include "net/rpcable.h"
#include "net/sync/network_soft_simulator.h"

class AudioEmitter;
class NetworkSoftSimulator;
class PoolSpawner;
class Rigidbody;
class SpriteRenderer;

/// A thrown thing: a boulder, an oil barrel or a flask. It rests as a fake on its thrower until it is launched, and
/// then hands every contact on the host to `HitObject`.
class Launchable : public Component,
                   public IAuthorityReq,
                   public ISoftsimReceiver,
                   public IRPCable,
                   public INetSpawnable {
 public:
  enum class State { Fake, Launched, Stuck };

  int hitDamage = 0;
  float StuckProbability = 0.5f;
  float ghostTime = 0.4f;  ///< How long it passes through all but the ground, to clear its thrower.
  Ref<PoolSpawner> dustSpawner;
  Ref<PoolSpawner> fragmentsSpawner;
  Ref<AudioEmitter> collisionSound;
  Ref<AudioEmitter> explosionSound;

  bool isStuck() const { return _state == State::Stuck; }
  Ref<Rigidbody> rigidbody() const { return _rigidbody; }

  /// `force` is the velocity that it gains.
  void Launch(Vector2 force, Ref<SceneObject> launcher);
  void SetFake();
  void SyncFake() { _fakeCall.Send(); }

  void ReceiveInitialise() override;
  void PostRecvStop() override;
  void OnRemoteSpawn() override { SetFake(); }
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Ref<Collider> other) override;

 protected:
  virtual void HitObject(Ref<SceneObject> target, bool physicalHit) = 0;
  virtual void LaunchableLandedClientside() {}

  State _state = State::Launched;
  bool _ghost = false;
  bool _launchedByEnemies = false;
  int _bounces = 0;
  double _lastCollided = 0.0;
  OrderedSet<Ref<SceneObject>> _hitObjects;
  Ref<Rigidbody> _rigidbody;
  Ref<Collider> _collider;
  Ref<SpriteRenderer> _spriteRenderer;
  Ref<NetworkSoftSimulator> _softSim;

 private:
  Task PassAsGhost();
  bool DecidesContacts() const;

  HostCall<> _fakeCall{this, &Launchable::SetFake};
};
