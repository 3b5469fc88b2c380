/*
 * Runs the life of an item on the ground: who may take it, whether it is real or fake, how it is
 * thrown, and how peers hear of it. `Drop` makes the item real, places and throws it, and sets a
 * policy; `RelaxPolicy` then loosens that policy step by step on the peer with world authority.
 * Fake items have no physics, colliders or running policy timer. Items are pooled, so `OnEnable`
 * and `OnDisable` between them reset what one life leaves behind.
 */
#include "units/droppables/droppable.h"

#include "citizens/beggar.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/tags.h"
#include "common/units/util.h"
#include "economy/shops/payable_shop.h"
#include "engine/animation/animator.h"
#include "engine/animation/tween.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "flow/game.h"
#include "flow/program_director.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "net/crpc_header.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "platform/stats/stat.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "services/audio/audio_emitter.h"
#include "units/droppables/droppable_registrar.h"
#include "units/effects.h"
#include "world/challenge/challenge_data.h"
#include "world/world.h"

ENUM_NAMES(PickUpPolicy, Anybody, AnybodyExceptDropper, OnlyClaimer, AnyPlayer, Nobody, Blocked);
ENUM_NAMES(DropType, None, Player, Wildlife, Citizen);

REFLECT(DroppableData) { FIELD(droppedBy); }

REFLECT(Droppable, Component) {
  FIELD(nobodyCooldown);
  FIELD(onlyReceiverCooldown);
  FIELD(exceptDropperCooldown);
  FIELD(anybodyCooldown);
  FIELD(selfDestruct);
  FIELD(pauseAnimationWhenFake);
  FIELD(splashSound);
}

namespace {

constexpr float SelfDestructFadeTime = 1.f;
// A sideways force of 4 gives a torque of -1, and a force the other way spins the item the other
// way.
constexpr float SpinPerForce = -0.25f;
/// A dropped item lies just in front of whoever dropped it.
constexpr float DepthInFront = 0.01f;

DropType DropTypeOf(const SceneObject& dropper) {
  if (dropper.CompareTag(Tags::Player)) return DropType::Player;
  // Whatever is neither a player nor one of these three trades counts as wildlife, so a new trade
  // has to be added here to count as a citizen.
  const bool earnsCoins =
      dropper.CompareTag(Tags::Archer) || dropper.CompareTag(Tags::Worker) || dropper.CompareTag(Tags::Farmer);
  return earnsCoins ? DropType::Citizen : DropType::Wildlife;
}

/// A monarch's coins, and his steed's, land in the world rather than on whatever carries them.
bool IsMonarchOrHisSteed(Ref<SceneObject> object) {
  const Ref<Dominion> dominion = Managers::Inst()->dominion;
  const auto is = [&](Ref<Player> player) {
    return player && (player->object() == object || (player->steed() && player->steed()->object() == object));
  };
  const Ref<Player> second = dominion->playerTwo;
  // The second monarch counts only while he is in play and enabled; otherwise the dropper's own
  // parent is used in `PlaceAt`.
  return is(dominion->playerOne) || (Managers::IsP2Active() && second && second->isActiveAndEnabled() && is(second));
}

bool IsPlayingMonarch(Ref<SceneObject> object) {
  const Ref<Dominion> dominion = Managers::Inst()->dominion;
  const auto is = [&](Ref<Player> player) { return player && player->object() == object; };
  return is(dominion->playerOne) || (Managers::IsP2Active() && is(dominion->playerTwo));
}

void LoseReignToRiver() {
  for (const Ref<MainCamera>& camera : CameraMarshaller::Inst()->GetAllCameras()) camera->cameraTargets.clear();
  Managers::Inst()->game->Lose(false);
  if (const Ref<ChallengeData> challenge = ChallengeData::Current()) challenge->CheckConditions(true, Stat::Null);
}

}  // namespace

void Droppable::OnCreate() {
  // `_animator` stays null without this flag, and `SetTouchable` relies on that to leave the
  // animation alone.
  if (pauseAnimationWhenFake) {
    _animator = GetComponent<Animator>();
    _initialSprite = GetComponent<SpriteRenderer>()->sprite;
  }
  _physicalCollider = object()->GetChild(0)->GetComponent<Collider>();
  _collider = GetComponent<Collider>();
  _rigidbody = GetComponent<Rigidbody>();
  _spriteFX = GetComponentInChildren<SpriteRendererFX>();
  // `RecvPolicy` overwrites `nobodyCooldown`, so the configured value is kept here for `OnDisable`
  // to restore.
  _originalNobodyCooldown = nobodyCooldown;
  _pickedUp.name = name() + " Picked Up";
}

void Droppable::OnEnable() {
  // Marked as received, so that an override which tells peers of changes, as the coin's does,
  // stays silent on enabling.
  SetFake(false, true);
  setPickedUp(false);
  friendlyClaimer = nullptr;
  enemyClaimer = nullptr;
  dropper = nullptr;
  Managers::Inst()->dropManager->AddDroppedItem(this);
}

void Droppable::OnDisable() {
  OnDisabled(this);
  _currentPolicy = PickUpPolicy::Anybody;
  nobodyCooldown = _originalNobodyCooldown;
  setLocalScale(Vector3(1.f));
  setLocalRotation(0.f);
  if (_spriteFX) _spriteFX->setAlpha(1.f);
  StopAllTasks();
  const Ref<Managers> managers = Managers::Inst();
  // The checks allow an item to be disabled when the managers are already gone.
  if (managers && managers->dropManager) managers->dropManager->RemoveDroppedItem(this);
}

// Who may pick it up

void Droppable::setPickUpPolicy(PickUpPolicy policy) {
  // The old timer has to stop first, or it would go on to relax the new policy at the old one's
  // time.
  StopTask(_stateMachineRoutine);
  _currentPolicy = policy;
  // Without world authority no timer runs, and the policy stands until it is set again.
  if (NetworkBigBoss::HasWorldAuth() && activeInHierarchy()) _stateMachineRoutine = StartTask(RelaxPolicy());
}

// Each wait ends in a looser policy. With a `nobodyCooldown` of 1 and an `exceptDropperCooldown`
// of 2, an item that goes from `Nobody` to `AnybodyExceptDropper` is open to anybody after 3
// seconds. `Blocked` does not relax by itself.
Task Droppable::RelaxPolicy() {
  while (!pickedUp()) {
    switch (_currentPolicy) {
      case PickUpPolicy::Blocked: co_return;
      case PickUpPolicy::Nobody:
        co_yield Task::Seconds(nobodyCooldown);
        _currentPolicy = PolicyAfterNobody();
        break;
      case PickUpPolicy::AnybodyExceptDropper:
        co_yield Task::Seconds(exceptDropperCooldown);
        _currentPolicy = PickUpPolicy::Anybody;
        break;
      case PickUpPolicy::OnlyClaimer:
      case PickUpPolicy::AnyPlayer:
        co_yield Task::Seconds(onlyReceiverCooldown);
        _currentPolicy = PickUpPolicy::Anybody;
        break;
      case PickUpPolicy::Anybody:
        if (!selfDestruct) co_return;
        co_yield Task::Seconds(anybodyCooldown);
        Fade(SelfDestructFadeTime);
        co_yield Task::Seconds(SelfDestructFadeTime);
        Pool::DespawnOrDestroy(object());
        co_return;
    }
  }
}

// The flags outrank a claim, and any player outranks not the dropper. The claim is looked up when
// the `Nobody` wait is over, so one that has expired by then leaves the item open to anybody.
PickUpPolicy Droppable::PolicyAfterNobody() const {
  if (anyPlayerTarget) return PickUpPolicy::AnyPlayer;
  if (notDropperTarget) return PickUpPolicy::AnybodyExceptDropper;
  return friendlyClaimer ? PickUpPolicy::OnlyClaimer : PickUpPolicy::Anybody;
}

bool Droppable::CanBePickedUp(Ref<SceneObject> character) const {
  if (pickedUp()) return false;
  switch (_currentPolicy) {
    case PickUpPolicy::Anybody: return true;
    case PickUpPolicy::AnybodyExceptDropper: return character != dropper;
    case PickUpPolicy::OnlyClaimer: return character == friendlyClaimer;
    case PickUpPolicy::AnyPlayer: return IsPlayingMonarch(character);
    // Despite its name, this policy still lets a beggar take the item.
    case PickUpPolicy::Nobody: return bool(character->GetComponent<Beggar>());
    case PickUpPolicy::Blocked: break;
  }
  return false;
}

void Droppable::setPickedUp(bool pickedUp) {
  // The events tell of changes only: setting the same value twice does not notify the shop or the
  // listeners again.
  if (pickedUp == _pickedUp.value()) return;
  _pickedUp.setValue(pickedUp);
  if (pickedUp) {
    ForcePickupNotification();
    OnPickedUp(this);
  } else {
    OnDropped(this);
  }
}

void Droppable::ForcePickupNotification() {
  // The reference is cleared before the call, so the shop hears of this item once, even if its
  // handler leads back here.
  if (const Ref<PayableShop> shop = std::exchange(parentShopRef, nullptr)) shop->NotifyDroppableCollected(this);
}

bool Droppable::TryFriendlyClaim(Ref<SceneObject> claimer, float duration) {
  // The present claimer passes this test too, and so renews his claim: the old timer is stopped
  // and a full `duration` starts.
  if (!CanFriendlyClaim(claimer)) return false;
  friendlyClaimer = claimer;
  StopTask(_claimCoroutine);
  // A claim made on an inactive item gets no timer; it lasts until it is cleared, at the latest in
  // `OnEnable`.
  if (activeInHierarchy()) _claimCoroutine = StartTask(ExpireClaim(duration));
  return true;
}

Task Droppable::ExpireClaim(float duration) {
  co_yield Task::Seconds(duration);
  friendlyClaimer = nullptr;
}

void Droppable::ClearFriendlyClaimIfClaimer(Ref<SceneObject> possibleClaimer) {
  // A unit can give up only its own claim, not one that has since passed to another.
  if (friendlyClaimer != possibleClaimer) return;
  friendlyClaimer = nullptr;
  StopTask(_claimCoroutine);
}

// Real and fake

void Droppable::SetFake(bool fake, bool receivedOverNet) {
  // Applied even when the flag does not change, because body and colliders can differ from it, as
  // after `Freeze` or `DropInWater`.
  SetPhysical(!fake);
  // Turning real does not restart the timer. `Drop` does so through `setPickUpPolicy`.
  if (fake) StopTask(_stateMachineRoutine);
  if (std::exchange(_fake, fake) != fake) OnFakeChanged(receivedOverNet);
}

void Droppable::SetPhysical(bool physical) {
  _rigidbody->setKinematic(!physical);
  _rigidbody->setSimulated(physical);
  if (!physical) _rigidbody->Halt();
  SetTouchable(physical);
}

// Unlike `SetPhysical(false)`, this leaves the animator and the sprite running.
void Droppable::Freeze() {
  _rigidbody->setKinematic(true);
  _rigidbody->setSimulated(false);
  _rigidbody->Halt();
  _collider->setEnabled(false);
  _physicalCollider->setEnabled(false);
}

void Droppable::ShutTrigger(bool shut) {
  _triggerShut = shut;
  // Opening does not enable the collider at once; the next `SetTouchable(true)` does.
  if (shut) _collider->setEnabled(false);
}

void Droppable::SetTouchable(bool touchable) {
  _collider->setEnabled(touchable && !_triggerShut);
  _physicalCollider->setEnabled(touchable);
  if (!_animator) return;
  _animator->setEnabled(touchable);
  // A stopped animator would leave the sprite at whatever frame it had reached, so the one from
  // creation is put back.
  if (!touchable) GetComponent<SpriteRenderer>()->sprite = _initialSprite;
}

// Dropping

void Droppable::Drop(Ref<SceneObject> newDropper, Vector2 force, Vector2 offset, PickUpPolicy policy,
                     bool switchToAnyPlayer, bool syncReceipt, bool switchToNotDropper) {
  // The body must be real before `Throw`, as a kinematic body does not respond to an impulse.
  SetFake(false);
  setPickedUp(false);
  if (newDropper) PlaceAt(newDropper, offset);
  Throw(force, policy);
  // Both targets have to be set before the message goes out, since `SendPolicyRPC` writes them.
  anyPlayerTarget = switchToAnyPlayer;
  notDropperTarget = switchToNotDropper;

  // `syncReceipt` holds back only the policy message; the peer with world authority still sends
  // the fake and picked-up state.
  if (!syncReceipt) SendPolicyRPC();
  if (NetworkBigBoss::HasWorldAuth()) SyncPickedUpAndFake();
}

void Droppable::Drop(Vector2 force, PickUpPolicy policy) {
  SetFake(false);
  setPickedUp(false);
  Throw(force, policy);
  if (ProgramDirector::IsClient()) SendPolicyRPC();
}

void Droppable::PlaceAt(Ref<SceneObject> newDropper, Vector2 offset) {
  dropper = newDropper;
  droppedBy = DropTypeOf(*dropper);
  // A ridden steed's parent is its monarch, and a monarch's may be the boat.
  object()->SetParent(IsMonarchOrHisSteed(dropper) ? Managers::Inst()->world->gameLayer : dropper->parent());

  const Vector3 from = dropper->position();
  // With a dropper at x 10 whose scale is -1, an offset of 0.5 gives 9.5. The height is kept from
  // falling below the ground and the depth from going under 0.
  setPosition({from.x + offset.x * dropper->localScale().x, std::max(Util::GroundY, from.y + offset.y),
               std::max(0.f, from.z - DepthInFront)});
}

void Droppable::Throw(Vector2 force, PickUpPolicy policy) {
  _rigidbody->AddTorque(SpinPerForce * force.x);
  _rigidbody->AddImpulse(force);
  setPickUpPolicy(policy);
}

void Droppable::DropInWater() {
  // This only logs; the item sinks all the same.
  if (_currentPolicy != PickUpPolicy::Blocked) {
    Log::Error(
        "Called Droppable.DropInWater for {0} with pickupPolicy set to {1}, this needs to be set to Blocked or the "
        "Droppable may be picked up before despawning in the water!",
        name(), _currentPolicy);
  }
  // Set directly, because `SetFake` would halt the body and it could not fall. `OnFakeChanged`
  // therefore does not run.
  _fake = true;
  _rigidbody->setVelocity(_rigidbody->velocity() / 2.f);
  SetTouchable(false);
  StartTask(Sink());
}

Task Droppable::Sink() {
  co_yield FallIntoRiver(object(), splashSound);
  // Read before the despawn, after which the object can no longer be relied on.
  const bool isCrown = CompareTag(Tags::Crown);
  Pool::DespawnOrDestroy(object());
  if (isCrown) LoseReignToRiver();
}

// Changes only the look, here and on the peers; despawning is up to the caller.
void Droppable::Fade(float duration) {
  RecvFade(duration);
  SendFadeRequest(duration);
}

// Co-op and saves

void Droppable::OnRemoteSpawn() { setPickUpPolicy(PickUpPolicy::Nobody); }

bool Droppable::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register already registered RPC component!");
}

// Writes a flag for whether a dropper follows, then his header type and ID if so, then the policy,
// the two targets, the cooldown and the drop type. `RecvPolicy` must read in the same order.
void Droppable::SendPolicyRPC() {
  if (!_policyCall.CanSend()) return;
  const int dropperID = dropper ? NetworkPostbox::GetNetID(dropper) : -1;
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(dropperID != -1);
  if (dropperID != -1) ByteBuffer::Write(int(CRPCType::Dynamic), dropperID);
  ByteBuffer::Write(_currentPolicy, anyPlayerTarget, notDropperTarget, nobodyCooldown, droppedBy);
  _policyCall.SendWritten();
}

void Droppable::RecvPolicy() {
  // With 4-byte numbers and 1-byte bools this is 15 bytes without a dropper, and 23 with his type
  // and ID. A field added to the message must be added here too, or the length check rejects it.
  constexpr int shortest = sizeof(float) + 2 * sizeof(int) + 3 * sizeof(bool);
  constexpr int longest = shortest + 2 * sizeof(int);
  const int length = ByteBuffer::PollDataAvailableLength();
  if (length < shortest || length > longest) {
    Log::Error("Droppable] ({2}) Expected {0}-{1} data length, but received {3}", shortest, longest, name(), length);
    return;
  }

  // A message that names no dropper keeps the one already known.
  Ref<SceneObject> namedDropper = dropper;
  if (ByteBuffer::ReadBool()) {
    const auto headerType = ByteBuffer::Read<CRPCType>();
    namedDropper = NetworkPostbox::GetObjectFromID(ByteBuffer::ReadInt(), headerType);
  }
  PickUpPolicy policy{};
  ByteBuffer::ReadInto(policy, anyPlayerTarget, notDropperTarget, nobodyCooldown, droppedBy);
  dropper = namedDropper;
  // Comes last, so that a timer started by it uses the cooldown and targets just read.
  setPickUpPolicy(policy);
}

void Droppable::SyncPickedUpAndFake() { _collectCall.Send(_fake, pickedUp()); }
void Droppable::SendBlinkRequest(Color color) { _blinkCall.Send(color); }
void Droppable::SendFakeChanged(bool fakeValue) { _fakeChangedCall.Send(fakeValue); }
void Droppable::SendFadeRequest(float duration) { _fadeCall.Send(duration); }

void Droppable::RecvCollect(bool fake, bool pickedUp) {
  SetFake(fake);
  setPickedUp(pickedUp);
}

void Droppable::RecvBlink(Color color) {
  if (_spriteFX) _spriteFX->BlinkOverlay(color);
}

void Droppable::RecvFade(float duration) {
  if (_spriteFX) _spriteFX->FadeOut(duration);
}

// Only the kind of dropper is saved; policy, claims and cooldowns are not part of the record.
SavedRecord Droppable::RetrieveData() { return DroppableData{droppedBy}; }
void Droppable::ApplyData(const SavedRecord& record) { droppedBy = record.As<DroppableData>().droppedBy; }
