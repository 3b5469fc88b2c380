#pragma once

#include "units/droppables/droppable.h"

/// A coin or a gem. Beyond lying about, it can fly: into a purse, onto a payable's slot or into a troll's hand.
class Coin : public Droppable {
 public:
  float moveSpeed = 0.f;
  Curve moveCurve;  ///< Progress of a flight over its time.
  Ref<AudioEmitter> hitGroundSound;
  bool isGem = false;

  /// The flight has ended, and the coin rides along with its target until this is cleared.
  bool doneMove = false;
  Ref<Persistent> persistent;

  /// `offset` is in the target's own space. With `destroyAfter` the coin shrinks away as it arrives.
  void MoveTo(Ref<SceneObject> target, Vector3 offset, bool destroyAfter);
  void MoveTo(Vector3 targetPosition, bool destroyAfter);
  void Bounce();

  void OnRemoteSpawn() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  void OnTriggerExit(Ref<Collider> other) override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void OnFakeChanged(bool receivedOverNet) override;
  void RecvFakeChanged(bool fake) override;
  void StartFlight(Vector3 target, bool destroyAfter);
  void Fly();
  void TrackTarget();
  /// One frame of animation even where nobody sees it, so that a coin made real shows its own pose.
  Task WakeAnimator();

  Vector3 _moveStart{};
  Vector3 _moveTarget{};
  Vector3 _moveTargetOffset{};
  Ref<SceneObject> _moveTargetObject;
  float _moveDuration = 0.f;
  float _moveElapsedTime = 0.f;
  bool _destroyAfterMove = false;
  bool _moving = false;
  bool _hasHitGround = false;
};
