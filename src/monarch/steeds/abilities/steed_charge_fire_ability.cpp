/*
 * Drives a fiery dash from the rider's manual attack. The state change leads through Activate,
 * which needs a local rider, to AttackRoutine, which pushes the rider's mover and spawns damaging
 * areas until time runs out. The sparks are separate objects that spawn fire and despawn
 * themselves on the peer with world authority.
 */
#include "monarch/steeds/abilities/steed_charge_fire_ability.h"

#include "common/scene/pool.h"
#include "common/units/mover.h"
#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "net/network_big_boss.h"
#include "services/audio/audio_emitter.h"
#include "units/effects.h"

REFLECT(SteedChargeFireAbility, RiderDrivenAbility) {
  FIELD(abilityActiveTime);
  FIELD(applySparksEverySeconds);
  FIELD(manualAttackJumpVelocity);
  FIELD(abilitySound);
  FIELD(fireTrailSound);
}

REFLECT(SleipnirSparks, Component) {
  FIELD(_firePrefab);
  FIELD(_fireOffset);
  METHOD(OnAnimSpawnFire);
  METHOD(OnAnimFinishSparks);
}

namespace {

constexpr int APManualAttackDone = Animator::StringToHash("ManualAttackDone");
/// The trail's roar is heard from this fire on.
constexpr int RoaringFire = 3;

}  // namespace

void SteedChargeFireAbility::OnEnable() {
  steed->abilityCooldown = abilityCoolDown;
  steed->manualAttackTime = abilityActiveTime;
}

void SteedChargeFireAbility::OnRiderActionStateChanged(PlayerActionState, PlayerActionState newState) {
  if (newState == PlayerActionState::ManualAttack && Time::time() >= nextActivationTime) Activate();
}

void SteedChargeFireAbility::Activate() {
  if (!steed->HasLocalRider() || _sleipnirAttackRoutine) return;
  // Shared with the steed, whose HasWindToAttack waits on the same time. It counts from the start
  // of the dash: begun at 20 with a cool-down of 5, the next may come at 25.
  nextActivationTime = steed->nextSpitTime = Time::time() + abilityCoolDown;
  _sleipnirAttackRoutine = StartTask(AttackRoutine());
}

Task SteedChargeFireAbility::AttackRoutine() {
  const float endTime = Time::time() + abilityActiveTime;
  // Facing turns the horizontal part alone: (6, 2) becomes (-6, 2) to the left.
  const Vector2 dash = manualAttackJumpVelocity * Vector2(Sign(rider->mover->GetDirection()), 1.f);
  PlayAt(abilitySound, position());

  // With the defaults, 1 s and 0.3 s, fires come at about 0, 0.3, 0.6 and 0.9, the roar with the
  // third. Losing the local rider ends the loop early.
  for (int fires = 1; Time::time() < endTime && steed->HasLocalRider(); ++fires) {
    rider->mover->rigidbody->setVelocity(dash);
    steed->SpawnDamagingArea(object());
    if (fires == RoaringFire) PlayAt(fireTrailSound, position());
    co_yield Task::Seconds(applySparksEverySeconds);
  }
  if (steed->HasLocalRider()) steed->PlayTrigger(APManualAttackDone);
  steed->isManualAttackInProgress = false;
}

void SleipnirSparks::OnAnimSpawnFire() {
  if (NetworkBigBoss::HasWorldAuth()) Pool::SpawnGO(_firePrefab, localPosition() + _fireOffset, 0.f, parent());
}

void SleipnirSparks::OnAnimFinishSparks() {
  if (NetworkBigBoss::HasWorldAuth()) Pool::DespawnOrDestroy(object());
}
