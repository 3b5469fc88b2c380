/*
 * Carries the parts of a troll around its state machine: set-up and reset, loot, the mask, frost,
 * pushes, the driving player's pay key, and saving. SetUp creates the routine `behaviour`, and
 * OnEnable starts it once the fields of the last life are reset. The methods here seldom change
 * the state themselves: they leave marks such as `_loot`, `_shouldCharge`, `shouldRetreat` or
 * `_lastPushedTime`, which the routine reads when it next chooses what to do. Trigger contacts
 * turn into damage during a charge and into loot otherwise. Mask changes are only flagged, and
 * OnUpdate carries them out.
 */
#include "enemies/units/troll.h"

#include "citizens/character.h"
#include "citizens/pets/cat.h"
#include "citizens/pets/dog.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/tags.h"
#include "common/units/mover.h"
#include "economy/hermits/hermit.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "monarch/player_camera.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "net/static_calls.h"
#include "platform/stats/stats.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "units/damageable.h"
#include "units/droppables/coin.h"
#include "units/effects.h"
#include "units/fire/ignitable.h"
#include "world/biome/biome_data.h"
#include "world/challenge/challenge_data.h"
#include "world/world.h"

ENUM_NAMES(Troll::State, Chase, GrabLoot, Retreat, Charge, Stunned, Birthing, Idle, Frozen, PlayerControl);

REFLECT(Troll, Thief) {
  FIELD(lootSpeed);
  FIELD(angryCooldown);
  FIELD(stunRecoveryTime);
  FIELD(hasRecovery);
  FIELD(birthTime);
  FIELD(idleChance);
  FIELD(idleTime);
  FIELD(pseudoTarget);
  FIELD(lootCrownOnly);
  FIELD(isInfectedCitizen);
  FIELD(toughTrollHealth);
  FIELD(toughTrollWallDamage);
  FIELD(canHaveMask);
  FIELD(maskPrefab);
  FIELD(maskSprites);
  FIELD(cloakColor);
  FIELD(skinColor);
  FIELD(_faceGlow);
  METHOD_AS("TrollFootstep", self.PlayFootstep());
  METHOD(SpawnBeggar);
}

namespace {

constexpr int APPushed = Animator::StringToHash("OnPush");
constexpr float FallenMaskLifetime = 3.f;

// False when no challenge is running, so a dog can then be carried off without ending the game.
bool IsLossOnDogStolen() {
  const Ref<ChallengeData> challenge = ChallengeData::Current();
  return challenge && Condition::ContainsConditionType(challenge->endConditions, ConditionType::LostDog);
}

}  // namespace

void Troll::SetUp() {
  Thief::SetUp();
  // Drawn per troll, so the same shove sends two of them off differently: a push of 5 gives 5 at a
  // factor of 1 and 6 at 1.2.
  _pushForceMultiplier = Random::Range(1.f, 1.2f);
  _personalStunRecoveryTime = stunRecoveryTime.Random();
  CreateBehaviour();
  SetRecolorColors(cloakColor, skinColor);
  // Both events share one handler, so the mask also falls where the damage arrives from the peer.
  _damageable->OnReceiveDamage.Subscribe(this, &Troll::HandleOnReceiveDamage);
  _damageable->OnReceiveRemoteDamage.Subscribe(this, &Troll::HandleOnReceiveDamage);
}

void Troll::OnEnable() {
  Thief::OnEnable();
  _angryTimeout = 0.f;
  _currentWalkSpeed = walkSpeed;
  // Minus infinity keeps IsStunned false at any scene time. A 0 would stun a troll that appears
  // within its first second or two of the scene.
  _lastPushedTime = -Mathf::Infinity;
  ignoreCoins = false;
  if (_faceGlow) _faceGlow->SetActive(true);
  // A negative birth time flashes and goes straight to the chase, a positive one starts in
  // Birthing, and exactly 0 chases without a flash.
  if (birthTime < 0.f) FlashSpawn();
  _waveTargetOffset = Random::Range(0.f, 10.f);
  StartSlowly();
  // Only a request: the mask is settled in OnUpdate, so hit points that are set between now and
  // then still count.
  _needsMaskUpdate = true;
  Count(Stat::Trolls, 1);
  behaviour->Start(birthTime > 0.f ? State::Birthing : State::Chase);
}

void Troll::OnUpdate() {
  // Loot that was switched off elsewhere must not count as held, or ShouldRetreat would go on
  // answering yes.
  if (_loot && !_loot->activeInHierarchy()) _loot = nullptr;
  if (_needsMaskUpdate) MaskUpdate();
  if (!IsDead()) _angryTimeout -= Time::deltaTime();
}

void Troll::OnDisable() {
  Thief::OnDisable();
  ignoreClone = false;
  // The partner of the +1 in OnEnable. The count follows enabled trolls, not living ones: a dead
  // one counts until it is switched off.
  Count(Stat::Trolls, -1);
  // Its own despawn at the portal switches it off from inside the routine, which then completes by itself.
  if (!Skein::In(behaviour)) behaviour->Stop(true);
}

void Troll::HandleOnDeath() {
  // Comes first, so that no state goes on steering a dying troll. A death within the routine's own
  // charge is caught there, by its IsDead check.
  behaviour->Stop(true);
  // A shove still waiting in the pose would take the troll out of its fall at the next frame: it would stand there dead
  // for ever, never going back to its pool and still counted among the attackers.
  _animator->ResetTrigger(APPushed);
  if (const Ref<Ignitable> ignitable = GetComponent<Ignitable>()) ignitable->StopSounds();
  if (isInfectedCitizen) Count(Stat::InfectedCitizensSlain, 1);
  Thief::HandleOnDeath();
}

// There is no separate state field: this is the id of the routine's latest goto, read by the
// callbacks here and by the routine's own priorities.
Troll::State Troll::state() const { return behaviour->latestGoto<State>(); }

void Troll::SetRecolorColors(Color newCloakColor, Color newSkinColor) {
  _spriteFX->setRecolorA(cloakColor = newCloakColor);
  _spriteFX->setRecolorB(skinColor = newSkinColor);
}

void Troll::SpawnBeggar() {
  // Only the side with world authority spawns the beggar; otherwise each machine would add one of
  // its own.
  if (!NetworkBigBoss::HasWorldAuth()) return;
  Pool::Spawn(Managers::Inst()->holder->GetCharacterByTag(Tags::Beggar), localPosition(), 0.f, parent());
}

void Troll::SetAnimation(int animCode) {
  // An animator trigger stays set until a transition uses it. A leftover recover would otherwise
  // break into the next charge.
  for (const int trigger : {APCharge, APRecover}) _animator->ResetTrigger(trigger);
  if (animCode == APCharge) PlayAt(chargeSound, position());
  // Two codes drive one bool: APHolding sets it to true, APHoldingFalse sets the same parameter to
  // false. Every other code is fired as a trigger.
  if (animCode == APHolding || animCode == APHoldingFalse) {
    _animator->SetBool(APHolding, animCode == APHolding);
  } else {
    _animator->SetTrigger(animCode);
  }
}

// Loot

void Troll::TryDamage(Ref<Collider> touched) {
  if (!NetworkBigBoss::HasWorldAuth()) return Log::Error("ATTEMPTING TO DAMAGE TROLL CLIENTSIDE");
  Thief::TryDamage(touched);
}

void Troll::OnTriggerEnter(Ref<Collider> other) {
  if (enabled() && state() == State::Charge) TryDamage(other);
}

void Troll::OnTriggerStay(Ref<Collider> other) {
  if (!enabled()) return;
  const State now = state();
  // Needed besides OnTriggerEnter: a collider that already overlaps when the leap begins sends no
  // new enter event.
  if (now == State::Charge) return TryDamage(other);
  // Frost is not in this list, because UnFreeze sets `ignoreCoins`, which leaves only the crown to
  // be taken.
  if (_loot || now == State::Birthing || IsDead()) return;
  const Ref<Droppable> item = other->GetComponent<Droppable>();
  if (item && !item->pickedUp() && !item->IsFake() && DroppableSearchCondition(item)) PickupLoot(item);
}

bool Troll::DroppableSearchCondition(Ref<Droppable> droppable) const {
  return (!lootCrownOnly && !ignoreCoins) || droppable->CompareTag(Tags::Crown);
}

void Troll::PickupLoot(Ref<Droppable> droppable) {
  // Loot is held one piece at a time. The item's own CanBePickedUp is asked only while a player
  // drives the troll.
  if (_loot || (ShouldPlayerControl() && !droppable->CanBePickedUp(object()))) return;
  Log::Info("[TROLL] {0} - Pickup loot {1}", name(), droppable->name());
  Carry(droppable);
  if (const Ref<Coin> coin = droppable.As<Coin>()) coin->MoveTo(object(), LootPosition, false);
  if (const Ref<Dog> dog = droppable->GetComponent<Dog>()) StartTask(PickupDog(dog));
}

void Troll::OnSeized(Ref<Droppable> droppable) {
  if (const Ref<Hermit> hermit = droppable->GetComponent<Hermit>()) hermit->SendHermitStolen();
}

// Watches a stolen dog and ends the game once it is far enough from player one. The distance is
// looked at once per grace interval, so the loss can come up to one interval after the line is
// crossed. `dog` and `_loot` are tested anew after each wait, since either may be gone by then.
Task Troll::PickupDog(Ref<Dog> dog) {
  if (!NetworkBigBoss::HasWorldAuth() || !IsLossOnDogStolen()) co_return;
  const Ref<Managers> managers = Managers::Inst();
  const auto isHeld = [&] { return dog && _loot && _loot->object() == dog->object(); };
  const auto isWithinReach = [&] {
    const Ref<Player> monarch = managers->dominion->playerOne;
    // With no player one the dog counts as within reach, so the watch goes on and no loss is
    // declared.
    return !monarch || std::abs(monarch->x() - dog->x()) < Dominion::crownLostGraceDistance;
  };
  while (isHeld() && isWithinReach()) co_yield Task::Seconds(Dominion::crownLostGraceTimer);
  // The loop also ends when the dog is dropped or gone; only a dog still held loses the game.
  if (!isHeld()) co_return;

  managers->world->SetTimeScale(1.f);
  BecomeUnstoppable();
  managers->game->Lose();
  AimPlayerCamera(0, dog->object());
}

void Troll::LoseLoot() {
  if (IsDead()) return Thief::LoseLoot();  // it lets the loot fall
  // From here to DestroyLoot the order matters: the crown, the gem count, the companion records
  // and the net id are all read from loot that must still exist.
  LoseCrown();
  const Ref<Dominion> dominion = Managers::Inst()->dominion;
  if (const Ref<Coin> coin = _loot.As<Coin>(); coin && coin->isGem) ++dominion->NumStolenGems;
  const bool isCompanion = RecordStolenCompanion();

  const Ref<SceneObject> lost = _loot->object();
  for (const Ref<MainCamera>& camera : CameraMarshaller::Inst()->GetAllCameras()) {
    const Ref<Player> monarch = dominion->GetPlayer(camera->cameraId);
    // A camera that follows the lost object goes back to its own player before that object
    // disappears.
    if (monarch && camera->IsTarget(lost)) camera->SetTarget(monarch->object());
  }
  if (isCompanion && NetworkBigBoss::HasClientCaughtUp()) {
    StaticCalls::DespawnPseudodyn.Send(NetworkPostbox::GetNetID(lost));
  }
  Log::Info("[TROLL] {0} - Destroying loot {1}", name(), _loot->name());
  DestroyLoot();
}

/// They are not gone for good: they come back when the island's cave is destroyed. Answers whether the loot was a
/// hermit or a dog, which the peer must despawn too.
bool Troll::RecordStolenCompanion() {
  CampaignSaveData& campaign = *CampaignSaveData::current();
  const Ref<Hermit> hermit = _loot->GetComponent<Hermit>();
  const Ref<Dog> dog = _loot->GetComponent<Dog>();
  if (hermit) campaign.SetHermitStatus(hermit->hermitType, HermitPosition::Stolen, 0, campaign.currentLand);
  if (dog) {
    campaign.SetDogStatus(DogPosition::Stolen, campaign.currentLand, {}, {}, 0, dog->DogId());
    Count(Stat::DogsLost, 1);
    if (IsLossOnDogStolen()) Managers::Inst()->game->Lose();
  }
  // The cat is recorded but left out of the answer, so LoseLoot sends no despawn message for it.
  if (const Ref<Cat> cat = _loot->GetComponent<Cat>()) Managers::Inst()->dominion->SetCatStolen(cat);
  return hermit || dog;
}

// The mask

void Troll::MakeToughTroll() {
  // More than one hit point is what earns a mask. With the default of 4 it stays on at 4, 3 and 2,
  // and falls at 1.
  _damageable->setHitPoints(toughTrollHealth);
  _needsMaskUpdate = true;
}

void Troll::MaskUpdate() {
  _needsMaskUpdate = false;
  if (_damageable->hitPoints() == 1 || !canHaveMask) {
    // The field is cleared in the same step, so it never points at a mask that is back in the
    // pool.
    if (_mask) Pool::DespawnOrDestroy(std::exchange(_mask, nullptr));
    return;
  }
  if (IsDead()) return;

  const int look = Random::Range(0, int(maskSprites.size()));
  // A mask already worn is kept and only given a newly drawn look; a second one is not spawned.
  Wear(_mask ? _mask : Pool::SpawnOrInstantiateGO(maskPrefab, position()), size_t(look));
  if (!_maskCall.CanSend()) return;
  if (const int netId = NetworkPostbox::GetNetID(_mask); netId != -1) {
    // The look travels as one byte, so `maskSprites` must not grow beyond 256 entries.
    _maskCall.Send(netId, uint8_t(look));
  } else {
    Log::Error("Unable to get header from mask {0}, mask will not sync with client!", _mask->name());
  }
}

bool Troll::Wear(Ref<SceneObject> newMask, size_t look) {
  const Ref<SpriteRenderer> renderer = newMask->GetComponentInChildren<SpriteRenderer>();
  const Ref<Rigidbody> body = newMask->GetComponent<Rigidbody>();
  // Both parts are checked before anything changes: on false, the troll and the mask are as they
  // were.
  if (!renderer || !body) return false;
  renderer->sprite = BiomeData::GetAssetSwap(maskSprites.at(look));
  // A simulated body would be moved by physics instead of staying on the head.
  // HandleOnReceiveDamage switches it on again.
  body->setSimulated(false);
  _mask = newMask;
  _mask->SetParent(head);
  _mask->setLocalPosition({});
  _mask->setLocalRotation(0.f);
  _mask->setLocalScale(Vector3(1.f));
  return true;
}

void Troll::RecvMaskUpdated(int netId, uint8_t index) {
  CheckedElement(maskSprites, index);
  const Ref<SceneObject> named = NetworkPostbox::GetObjectFromID(netId, CRPCType::Dynamic);
  if (!named) {
    Log::Error("Unable to find Mask with netId {0} for {1}, mask visuals wont sync!", netId, name());
  } else if (!Wear(named, index)) {
    Log::Error("Could not find SpriteRenderer for Mask on {0}, Mask visuals wont sync", name());
  }
}

void Troll::HandleOnReceiveDamage() {
  // The parent test leaves alone a mask that no longer sits on this head.
  if (_damageable->hitPoints() > 1 || !_mask || _mask->parent() != head) return;
  // Once the field is empty, later hits find no mask to drop, and KindForChronicle reports the
  // weak kind.
  const Ref<SceneObject> fallen = std::exchange(_mask, nullptr);
  fallen->SetParent(parent());
  const Ref<Rigidbody> body = fallen->GetComponent<Rigidbody>();
  // Must precede the impulses, which have no effect on a body that is not simulated.
  body->setSimulated(true);
  body->AddImpulse({Random::Range(-2.f, 2.f), 1.f});
  body->AddAngularImpulse(Random::Range(-0.2f, 0.2f));
  if (NetworkBigBoss::HasWorldAuth()) Pool::DespawnOrDestroy(fallen, FallenMaskLifetime);
}

// Frost, pushes and a driving player

void Troll::OnFreeze(float freezeDuration, Color freezeColor) {
  if (IsDead() || state() == State::Frozen || !activeInHierarchy()) return;
  // One frost at a time: a new one starts the thaw again.
  StopTask(_thawing);
  _thawing = StartTask(UnFreeze(freezeDuration, freezeColor));
}

// A task stopped halfway never reaches the last line. The flag is then cleared by the thaw that
// replaces it, or by the next OnEnable.
Task Troll::UnFreeze(float duration, Color color) {
  ignoreCoins = true;
  co_yield Freeze(duration, color);
  ignoreCoins = false;
}

void Troll::OnPush(Vector2 velocity) {
  if (IsDead()) return;
  // The mover rests as long as the stun lasts, so that it does not walk against the shove. The
  // routine enters Stunned only from Chase or GrabLoot; a leaping or retreating troll is shoved
  // but keeps its state.
  _mover->Pause(_personalStunRecoveryTime);
  _lastPushedTime = Time::timeSinceSceneLoad();
  _rigidbody->setVelocity(velocity * _pushForceMultiplier);
  PlayTrigger(APPushed);
}

// Pushed at 20 with a recovery time of 1.5, it is stunned until just before 21.5.
bool Troll::IsStunned() const { return Time::timeSinceSceneLoad() < _lastPushedTime + _personalStunRecoveryTime; }

void Troll::UpdatePayState(bool, bool payKeyDown, bool) {
  if (!payKeyDown) return;
  if (_loot) {
    DropLoot();
  } else if (IsTouchingGround()) {
    // Only noted here; the routine's PlayerControl section sees it on its next frame and starts
    // the charge.
    _shouldCharge = true;
  }
}

// The state is stored as its number, so the values of State must stay as they are for existing
// saves to keep their meaning.
SavedRecord Troll::RetrieveData() { return SaveWithLoot(int(state())); }

// Of the saved state only a retreat is taken up again; any other is dropped. The `|=` keeps a
// retreat that was already wanted.
void Troll::ApplyData(const SavedRecord& record) {
  const auto data = record.As<TrollData>();
  RestoreLoot(data);
  // It looks for its portal in the next frame, when the portals have registered with the realm.
  shouldRetreat |= data.state == int(State::Retreat);
}
