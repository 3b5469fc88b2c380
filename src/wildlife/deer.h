#pragma once

#include "common/units/ranges.h"
#include "common/units/scanner.h"
#include "common/units/state_machine.h"
#include "net/authority_req.h"
#include "net/sync/animation_sync.h"

class AudioEmitter;
class Damageable;
class Mover;
class Player;
class SpriteRendererFX;

/// The archers' best game. It grazes in the forest, shuns people, and follows a steed that charms it.
class Deer : public Component, public IAuthorityReq, public IAnimReceiver, public IRPCable {
 public:
  enum class State { Wander, Look, Eat, WalkAway, RunAway, FollowPlayer };

  void RunAwayFrom(Ref<SceneObject> threat);
  bool isRunningAway() const { return _isRunningAway; }

  void SetAnimation(int animCode) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;

  int numCoinsDropped = 2;
  float walkSpeed = 0.5f;
  float runSpeed = 2.75f;
  float alertRange = 6.f;      ///< It walks away from anybody this near.
  float threatRange = 4.f;     ///< It runs from an archer this near.
  float chaseDistance = 2.5f;  ///< It dashes past a threat this near.
  Ref<AudioEmitter> attractedToPlayerSound;
  Ref<SceneObject> heartsParticles;
  Gradient colorA;
  Gradient colorB;

 private:
  REFLECTED

  void BuildStateMachine();
  bool ShouldEat() const;
  bool ShouldWalkAway();
  bool ShouldRunAway();
  bool ShouldFollowPlayer() const;
  bool IsNearWorldEdge() const;
  bool IsNearCliff() const;

  StateMachine::Steps Wander();
  StateMachine::Steps Look();
  StateMachine::Steps Eat();
  StateMachine::Steps WalkAway();
  StateMachine::Steps RunAway();
  StateMachine::Steps FollowPlayer();

  FloatRange ChooseHabitat() const;
  int FleeDirection() const;
  void SetEating(bool eating);
  void SpawnHearts();
  void RecvHeartSpawn() { SpawnHearts(); }
  void HandleOnDeath();

  Vector2 _coinDropForce;  ///< Its x goes either way.
  float _playerFollowOffset = 3.f;

  Ref<Mover> _mover;
  Ref<Animator> _animator;
  Ref<AnimationSync> _animSync;
  Ref<Damageable> _damageable;
  Scanner _alertScanner;
  Scanner _threatScanner;
  StateMachine _fsm;

  Ref<SceneObject> _threat;
  FloatRange _habitat;  ///< Where it runs back to.
  bool _habitatSet = false;
  Ref<SpriteRendererFX> _renderFX;
  bool _isRunningAway = false;

  HostCall<> _recvHeartSpawn{this, &Deer::RecvHeartSpawn};
};
