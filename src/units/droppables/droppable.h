#pragma once

#include "engine/engine.h"
#include "net/rpcable.h"
#include "routine/events/skein_value.h"
#include "saves/persistent.h"
#include "units/droppables/pick_up_policy.h"

class Animator;
class AudioEmitter;
class Collider;
class PayableShop;
class Rigidbody;
class Sprite;
class SpriteRendererFX;

struct DroppableData {
  DropType droppedBy = DropType::None;
};

/// Anything that lies on the ground to be picked up: a coin, a tool, the crown, a hermit.
///
/// A picker asks `CanBePickedUp`, sets `pickedUp` itself, and makes the item *fake* (no physics, no colliders) if it
/// carries it. The trigger that pickers touch is on the object; the solid collider is on its first child.
class Droppable : public Component, public Persistent::IBehaviour, public IRPCable, public INetSpawnable {
 public:
  using PickUpPolicy = ::PickUpPolicy;

  // Seconds under each policy before it relaxes.
  float nobodyCooldown = 0.f;
  float onlyReceiverCooldown = 0.f;
  float exceptDropperCooldown = 0.f;
  float anybodyCooldown = 0.f;  ///< Then a self-destructing item fades away.
  bool selfDestruct = false;
  bool pauseAnimationWhenFake = false;
  Ref<AudioEmitter> splashSound;

  Ref<SceneObject> dropper;
  Ref<SceneObject> friendlyClaimer;
  Ref<SceneObject> enemyClaimer;  ///< So that two enemies do not go for one item.
  Ref<PayableShop> parentShopRef;
  DropType droppedBy = DropType::None;
  bool droppedByWildlife = false;
  // Where the policy goes after `Nobody`.
  bool anyPlayerTarget = false;
  bool notDropperTarget = false;

  Event<Ref<Droppable>> OnPickedUp;
  Event<Ref<Droppable>> OnDropped;
  Event<Ref<Droppable>> OnDisabled;

  PickUpPolicy pickUpPolicy() const { return _currentPolicy; }
  /// On the host this starts the policy's timer afresh.
  void setPickUpPolicy(PickUpPolicy policy);
  bool CanBePickedUp(Ref<SceneObject> character) const;

  bool pickedUp() const { return _pickedUp.value(); }
  void setPickedUp(bool pickedUp);
  /// For routines to wait on.
  SkeinValue<bool>& iPickedUp() { return _pickedUp; }
  /// Tells the shop that the item is gone, when it is used up where it lies.
  void ForcePickupNotification();

  /// The enemy that carries it.
  Ref<SceneObject> thiefRef() const { return _thiefRef; }
  void setThiefRef(Ref<SceneObject> thief) { _thiefRef = thief; }

  bool IsFake() const { return _fake; }
  void SetFake(bool fake, bool receivedOverNet = false);
  /// While shut, the trigger that pickers touch stays closed when the item turns real: a crown in flight.
  void ShutTrigger(bool shut);

  /// Claims the item for `duration` seconds, unless somebody else has.
  bool TryFriendlyClaim(Ref<SceneObject> claimer, float duration);
  bool CanFriendlyClaim(Ref<SceneObject> claimer) const { return !friendlyClaimer || friendlyClaimer == claimer; }
  void ClearFriendlyClaimIfClaimer(Ref<SceneObject> possibleClaimer);

  /// Throws the item from `offset` on the dropper, which is mirrored by the dropper's facing.
  void Drop(Ref<SceneObject> newDropper, Vector2 force, Vector2 offset, PickUpPolicy policy,
            bool switchToAnyPlayer = false, bool syncReceipt = false, bool switchToNotDropper = false);
  /// Throws it from where it is.
  void Drop(Vector2 force, PickUpPolicy policy);
  /// Lets it fall through the ground into the river. Set the policy to `Blocked` first.
  void DropInWater();
  void Fade(float duration);

  void SendPolicyRPC();
  void SyncPickedUpAndFake();
  void SendBlinkRequest(Color color);
  void SendFakeChanged(bool fakeValue);
  void SendFadeRequest(float duration);
  void OnRemoteSpawn() override;
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  virtual void OnFakeChanged(bool /*receivedOverNet*/) {}
  virtual void RecvFakeChanged(bool fake) { SetFake(fake, true); }
  /// Switches the body and both colliders.
  void SetPhysical(bool physical);
  /// Holds the body still and untouchable, as a peer's copy that the host places.
  void Freeze();

  Ref<Rigidbody> _rigidbody;
  Ref<Animator> _animator;
  Ref<SpriteRendererFX> _spriteFX;

 private:
  Task RelaxPolicy();
  PickUpPolicy PolicyAfterNobody() const;
  Task ExpireClaim(float duration);
  Task Sink();
  void PlaceAt(Ref<SceneObject> newDropper, Vector2 offset);
  void Throw(Vector2 force, PickUpPolicy policy);
  void SetTouchable(bool touchable);

  void RecvPolicy();
  void RecvCollect(bool fake, bool pickedUp);
  void RecvBlink(Color color);
  void RecvFade(float duration);

  PickUpPolicy _currentPolicy = PickUpPolicy::Anybody;
  SkeinValue<bool> _pickedUp{false};
  bool _fake = false;
  bool _triggerShut = false;
  float _originalNobodyCooldown = 0.f;
  Ref<Collider> _collider;
  Ref<Collider> _physicalCollider;
  Ref<Sprite> _initialSprite;
  Ref<SceneObject> _thiefRef;
  TaskHandle _stateMachineRoutine;
  TaskHandle _claimCoroutine;

  PeerCall<RawArguments> _policyCall{this, &Droppable::RecvPolicy};
  PeerCall<bool, bool> _collectCall{this, &Droppable::RecvCollect};
  PeerCall<Color> _blinkCall{this, &Droppable::RecvBlink};
  PeerCall<bool> _fakeChangedCall{this, &Droppable::RecvFakeChanged};
  PeerCall<float> _fadeCall{this, &Droppable::RecvFade};
};
