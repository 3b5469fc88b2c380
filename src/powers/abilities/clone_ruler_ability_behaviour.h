#pragma once

#include "net/authority_req.h"
#include "net/sync/animation_sync.h"

class Damageable;
class Player;
class Rigidbody;
class Steed;
enum class DamageSource;

/// Osric's double. It rides beside him, does what his steed does, and draws the trolls' first blows. Each peer makes
/// its own; the one whose player he is tells the other how fast it goes and when it ends.
class CloneRulerAbilityBehaviour : public Component, public IRPCable, public IAuthorityReq, public IAnimReceiver {
 public:
  void SetPlayerAndSteedType(Ref<Steed> steed, Ref<Player> ruler, float duration, float positionTime, float xPosOffset,
                             Color overlay);

  /// Plays an action, if the real steed is about to.
  void SetAnimation(int animCode) override;
  /// Through the rider's relay only.
  void PassthroughAnimationSend(int animCode) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

  Ref<Animator> rulerAnimator;
  Ref<AnimationSync> rulerAnimatorSync;
  Ref<SceneObject> crown;
  Ref<SceneObject> cursedCrown;

  Ref<Player> Ruler;

 private:
  Task SlideOut(float offset, float seconds);
  Task ReportSpeed();
  Task Expire(float seconds);
  void MirrorAction();
  void SetSpeedParameter(float value);
  void DestroySceneObject();
  void RecvSpeed(float value) { speed = value; }
  void OnRecieveDamage(int damageMultiplier, Ref<SceneObject> damager, DamageSource source);

  Ref<Steed> _steed;
  Ref<Animator> steedAnimator;
  Ref<AnimationSync> steedAnimatorSync;
  Ref<Rigidbody> rulerRigidbody;  ///< The monarch's, on the peer that drives him.
  Ref<Damageable> damageable;
  float offsetFromPlayer = 0.f;
  float speed = 0.f;
  std::unordered_set<Ref<SceneObject>> damagedByGreed;  ///< Those who have hit it before.

  PeerCall<> _destroy{this, &CloneRulerAbilityBehaviour::DestroySceneObject};
  PeerCall<float> _speed{this, &CloneRulerAbilityBehaviour::RecvSpeed};
};
