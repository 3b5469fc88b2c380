// What a steed does at its rider's command. The rider starts a clip, and the clip's events do the rest on both peers.

#include "citizens/character.h"
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/mover.h"
#include "common/units/scanner.h"
#include "enemies/pushable.h"
#include "enemies/pushable_pusher.h"
#include "engine/animation/animator.h"
#include "engine/physics/physics.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "powers/abilities/clone_ruler_ability_behaviour.h"
#include "services/audio/audio_emitter.h"
#include "units/damageable.h"
#include "units/effects.h"
#include "units/fire/manual_attack_object.h"
#include "world/challenge/challenge_data.h"

namespace {

constexpr int APRear = Animator::StringToHash("Rear");
constexpr int APSpit = Animator::StringToHash("Spit");
constexpr int APManualAttack = Animator::StringToHash("ManualAttack");
constexpr int APInspire = Animator::StringToHash("Inspire");

// Size of the buffer for one overlap query, so one trample or call to inspire reaches at most 20
// colliders per body.
constexpr int MaxTargets = 20;
constexpr float InspireHeight = 3.f;
constexpr float LeapScanHeight = 0.5f;
constexpr float LeapDamageTime = 1.f;
/// The name under which a wolf's leap runs, so that its clip can cut it short.
constexpr std::string_view WolfLeap = "WolfLeap";

LayerMask PreyLayers() { return LayerMask::Of({Layers::Enemies, Layers::Wildlife}); }

// Gives null for a candidate that has no Damageable, is dead already or takes no harm from steeds,
// so callers need only one test.
Ref<Damageable> HurtableBySteed(const SceneMember& candidate) {
  const Ref<Damageable> target = candidate.GetComponent<Damageable>();
  return target && !target->isDead && target->IsDamagedBy(DamageSource::PlayerSteed) ? target : nullptr;
}

}  // namespace

// Lets an attack run once for the steed and once more for its clone, if it has one.
std::vector<Ref<SceneObject>> Steed::Bodies() const {
  if (clone) return {object(), clone->object()};
  return {object()};
}

// Only the rider's own peer sends the trigger on. SetAnimation ignores codes on that same peer, so
// a trigger played here is not played there a second time.
void Steed::PlayTrigger(int trigger) {
  animator->SetTrigger(trigger);
  if (HasLocalRider()) _animSync->Send(trigger);
}

void Steed::PassthroughAnimationSend(int animCode) { _animSync->Send(animCode); }

void Steed::SetAnimation(int animCode) {
  // The rider's peer has already played the clip and its sounds itself.
  if (HasLocalRider()) return;
  // Clears attack triggers still waiting in the animator, which could otherwise fire after the new
  // clip. This has to come before SetTrigger, because animCode may be one of the two.
  animator->ResetTrigger(APManualAttack);
  animator->ResetTrigger(APSpit);
  animator->SetTrigger(animCode);
  // The spit sounds where the steed is, whatever its template says.
  if (animCode == APSpit && abilitySound) abilitySound->Play(position(), false);
  if (animCode == APManualAttack) PlaySound(abilitySound);
  if (animCode == APRear) {
    PlaySound(rearSound);
    PlaySound(rearFeetSound);
  }
}

void Steed::Rear() {
  if (!HasLocalRider()) return;
  // Played here because SetAnimation, which plays the same two sounds for a rear, returns early on
  // the rider's peer.
  PlaySound(rearSound);
  PlaySound(rearFeetSound);
  PlayTrigger(APRear);
}

void Steed::SetImmobile(float duration) {
  if (HasLocalRider()) rider->Immobilize(duration);
  _mover->Pause(duration);
}

// Spitting

void Steed::Spit() {
  PlayTrigger(APSpit);
  PlaySound(abilitySound);
  // Spit records this time but does not test it, so a caller that ignores it can spit again at
  // once.
  nextSpitTime = Time::time() + spitCooldown;
}

void Steed::OnSpitEnd() {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  // The test for an empty list keeps front() valid even when maxNumberOfSpit is 0. With a limit of
  // 2 and two areas lying, Ignore adds nothing, while the other protocol removes the older one and
  // then spits.
  if (spitOverwriteProtocol != SpitOverwriteProtocol::None && !activeManualAttackObjects.empty() &&
      std::ssize(activeManualAttackObjects) >= maxNumberOfSpit) {
    if (spitOverwriteProtocol == SpitOverwriteProtocol::Ignore) return;
    // A copy of the reference, since the next call erases the list's front element. Unsubscribing
    // before Despawn also keeps the despawn event from calling back into this steed.
    const Ref<ManualAttackObject> oldest = activeManualAttackObjects.front();
    OnManualAttackObjectDespawned(oldest);
    oldest->Despawn(nullptr);
  }
  for (const Ref<SceneObject>& body : Bodies()) {
    // The prefab must carry a ManualAttackObject, because AddManualAttackObject subscribes to it
    // without a null test.
    AddManualAttackObject(SpawnDamagingArea(body)->GetComponent<ManualAttackObject>());
  }
}

Ref<SceneObject> Steed::SpawnDamagingArea(Ref<SceneObject> pointOfSpawn) {
  // The sign of the horizontal scale gives the facing. With spitOffset.x at 2 and a scale of -1,
  // the area appears 2 units to the left and is mirrored as well.
  const float facing = pointOfSpawn->worldScale().x;
  const Vector3 place = pointOfSpawn->position() + spitOffset * Vector3(facing, 1.f, 1.f);
  const Ref<SceneObject> area = Pool::SpawnOrInstantiateGO(damagingAreaPrefab, place);
  area->setLocalScaleX(facing);
  return area;
}

void Steed::AddManualAttackObject(Ref<ManualAttackObject> attackObject) {
  activeManualAttackObjects.push_back(attackObject);
  attackObject->OnDespawn.Subscribe(this, &Steed::OnManualAttackObjectDespawned);
}

void Steed::OnManualAttackObjectDespawned(Ref<ManualAttackObject> attackObject) {
  std::erase(activeManualAttackObjects, attackObject);
  attackObject->OnDespawn.Unsubscribe(this, &Steed::OnManualAttackObjectDespawned);
}

void Steed::DespawnAllManualAttackObjects() {
  // The member list is emptied before the loop starts, so a despawn handler that erases from it
  // cannot disturb the list being walked.
  for (const Ref<ManualAttackObject>& attackObject : std::exchange(activeManualAttackObjects, {})) {
    if (attackObject && attackObject->activeInHierarchy()) attackObject->Despawn(nullptr);
  }
}

// Inspiring

void Steed::InspireCitizens() {
  // DropCoins tests and restarts the same timer through its callers, so a steed with both
  // abilities has one cooldown for the two.
  if (!inspireCitizens || _abilityTimer > 0.f) return;
  _abilityTimer = abilityCooldown;
  PlaySound(inspireSound);
  RecvInspireAnim();
  if (HasLocalRider()) _inspireCall.Send();

  std::array<Ref<Collider>, MaxTargets> found;
  // The box is given in the steed's own space: inspiredRange to both sides, and from its feet up
  // to InspireHeight.
  const int count =
      Physics::OverlapArea(TransformPoint({-inspiredRange, 0.f, 0.f}),
                           TransformPoint({inspiredRange, InspireHeight, 0.f}), LayerMask::Of(Layers::Citizens), found);
  for (const Ref<Collider>& collider : std::span(found).first(count)) {
    if (const Ref<Character> citizen = collider->GetComponent<Character>()) citizen->Inspire(inspiredDuration);
  }
}

void Steed::RecvInspireAnim() {
  if (inspireAnimator) inspireAnimator->SetTrigger(APInspire);
}

// Trampling

void Steed::OnAnimTriggerAbility() {
  if (!attacksWhileRunning) return;
  // The clone's body deals the same damage, but sound and stamina are left to the steed's own
  // pass.
  if (clone) AttackWhileRunning(true, clone->object());
  AttackWhileRunning(false, object());
}

void Steed::AttackWhileRunning(bool isClone, Ref<SceneObject> steedPosition) {
  std::array<Ref<Collider>, MaxTargets> found;
  const int count =
      Physics::OverlapArea(steedPosition->TransformPoint(Vector3(hitBox.min(), 0.f)),
                           steedPosition->TransformPoint(Vector3(hitBox.max(), 0.f)), PreyLayers(), found);
  bool hitAnything = false;
  for (const Ref<Collider>& collider : std::span(found).first(count)) {
    const Ref<Damageable> target = collider ? HurtableBySteed(*collider) : nullptr;
    if (!target) continue;
    target->ReceiveDamage(attackDamage, object(), DamageSource::PlayerSteed);
    hitAnything = true;
  }
  // A stride that hurts nothing is free, and one that hurts several costs the same as one that
  // hurts a single target. With stamina at 0.5 and a cost of 0.1, three victims still leave 0.4.
  if (!hitAnything || isClone) return;
  PlaySound(abilitySound);
  if (!Player::DebugInfiniteStamina) stamina -= attackStaminaCost;
}

// Leaps and pushes

void Steed::ManualAttack() {
  if (!hasManualAttack || isManualAttackInProgress) return;
  // Further attacks are dropped while this is set. PushRoutine clears it when the wave ends, and
  // TriggerGriffinPushAttack clears it for a push.
  isManualAttackInProgress = true;
  FadeEatSounds();
  PlaySound(abilitySound);
  PlayTrigger(APManualAttack);
}

// Needs a rider, whose scale gives the direction even when the observer is the clone. Both
// routines that call it test the rider at the start of each step.
std::vector<Ref<SceneObject>> Steed::ScanAhead(Ref<SceneObject> observer, float reach) const {
  const auto found =
      Scanner::ScanAll(rider->worldScale(), observer->position(), reach, PreyLayers(), {}, 0.f, LeapScanHeight);
  return {found.begin(), found.end()};
}

Task Steed::DamageRoutine(Ref<SceneObject> observer) {
  if (!NetworkBigBoss::HasWorldAuth()) co_return;
  // Remembers who was bitten, so that a victim that stays in reach for the whole leap is hurt once
  // and not at every physics step.
  OrderedSet<Ref<Damageable>> hurt;
  for (float elapsed = 0.f; elapsed < LeapDamageTime && rider && observer; elapsed += Time::fixedDeltaTime()) {
    for (const Ref<SceneObject>& found : ScanAhead(observer, attackRange)) {
      // One that the steed cannot hurt takes the bite all the same, and it counts.
      const Ref<Damageable> target = found ? found->GetComponent<Damageable>() : nullptr;
      // The dead are sorted out before the insert, so a corpse does not use up one of the
      // _maxDamagedEnemies places.
      if (!target || target->isDead || !hurt.insert(target)) continue;
      target->ReceiveDamage(attackDamage, object(), DamageSource::PlayerSteed);
      // Has to follow ReceiveDamage, because CountKill tells a kill by the hit points that are
      // left.
      CountKill(target);
      if (std::ssize(hurt) >= _maxDamagedEnemies) co_return;
    }
    co_yield Task::FixedStep();
  }
}

void Steed::CountKill(Ref<Damageable> victim) const {
  const Ref<ChallengeData> challenge = ChallengeData::Current();
  // Only a wolf's kills on a DireIsland challenge count, and wildlife is left out by the layer
  // test below, although the leap hurts it too.
  if (!IsWolf() || !challenge || challenge->challengeType != ChallengeData::ChallengeType::DireIsland) return;
  if (!victim || victim->hitPoints() > 0 || !LayerMask::Of(Layers::Enemies).Contains(victim->layer())) return;
  Managers::Inst()->stats->Increment(
      rider->playerId == 0 ? Stat::P1_GreedKilledWithDireWolf : Stat::P2_GreedKilledWithDireWolf, 1);
}

/// A wave that rolls out from the steed and weakens as it goes.
Task Steed::PushRoutine(Ref<SceneObject> observer) {
  // The clock runs on both peers although only the host pushes, so that the attack also ends on
  // the client.
  for (float elapsed = 0.f; elapsed < manualAttackTime && rider && observer; elapsed += Time::fixedDeltaTime()) {
    if (NetworkBigBoss::HasWorldAuth()) {
      // Drawn once per step and shared by everything found in that step. The steed's scale turns
      // the push the way it faces.
      const float sideways = pushForceRangeX.Random() * worldScale().x;
      const Vector2 push(sideways, pushForceRangeY.Random());
      // The reach grows with time. With an attackRange of 8 and a manualAttackTime of 1, it is 2
      // after 0.25 seconds, and a target 2 units away then takes 1 - 2 / 8 = 0.75 of the push.
      for (const Ref<SceneObject>& found : ScanAhead(observer, elapsed / manualAttackTime * attackRange)) {
        // Measured from the body that pushes, so that a clone's wave weakens from the clone.
        const float falloff = Mathf::Clamp01(1.f - std::abs(observer->x() - found->x()) / attackRange);
        if (const Ref<IPushable> pushable = found->GetComponent<IPushable>()) pushable->OnPush(push * falloff);
      }
    }
    co_yield Task::FixedStep();
  }
  // Also reached when the rider or the observer goes away midway, so a broken-off wave does not
  // block the next attack.
  isManualAttackInProgress = false;
}

void Steed::OnCarrowmireAttack() {
  if (!rider) return;
  // Only the rider's own peer makes the jump, while damage and push start on both and sort out
  // authority for themselves.
  if (HasLocalRider()) rider->mover->Jump(manualAttackJumpVelocity);
  for (const Ref<SceneObject>& body : Bodies()) {
    StartTask(DamageRoutine(body));
    StartTask(PushRoutine(body));
  }
}

void Steed::OnWolfAttack(float multiplier) {
  // Started under a name, so that the two stop events can end this bite before LeapDamageTime is
  // over.
  StartTask(DamageRoutine(object()), WolfLeap);
  if (rider) rider->mover->Jump(manualAttackJumpVelocity * multiplier);
}

void Steed::OnWolfAttackStopMid() {
  // The bite ends even if the rider is already gone; only the halt below needs one.
  OnWolfAttackStopEnd();
  if (!rider) return;
  rider->mover->Stop();
  rider->mover->Jump({0.f, 0.f});
}

void Steed::OnWolfAttackStopEnd() { StopTask(WolfLeap); }

void Steed::TriggerGriffinPushAttack() {
  if (!rider) return;
  // The host alone pushes, but the flag is cleared on both peers so that the next attack can
  // start.
  if (NetworkBigBoss::HasWorldAuth()) GetComponent<PushablePusher>()->DoPush(1.f);
  isManualAttackInProgress = false;
}
