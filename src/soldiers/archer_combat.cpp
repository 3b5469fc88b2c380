/*
 * Finds targets, shoots volleys, strikes with the spear and turns a player's button into either
 * attack. UpdateCombat counts down a single cooldown for bow and spear, then lets the Should
 * methods choose a target, which they leave in _shootingTarget or _meleeTarget for the Shoot and
 * Attack routines. Each routine first locks the cooldown and the mover and sets shorter values
 * when it is through. A player's attacks go through AttackForPlayer instead, which keeps a
 * separate timer per weapon.
 */
#include "citizens/character.h"
#include "citizens/habits/bearings.h"
#include "citizens/habits/melee.h"
#include "citizens/habits/sounds.h"
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/tags.h"
#include "common/units/mover.h"
#include "common/units/util.h"
#include "economy/statues/deity.h"
#include "enemies/pushable_pusher.h"
#include "engine/physics/physics.h"
#include "powers/unlock_new_ruler_statue.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "soldiers/archer.h"
#include "soldiers/archery.h"
#include "soldiers/formation.h"
#include "soldiers/guard_slot.h"
#include "soldiers/knight.h"
#include "units/damageable.h"
#include "world/world.h"

namespace {

// Longer than any volley; both are lifted when it ends.
constexpr float kVolleyLockSeconds = 5.f;
constexpr float kStrikeLockSeconds = 2.5f;
constexpr float kQuickDrawFactor = 1.f / 3.f;
constexpr float kStrikeRecoverySeconds = 0.5f;
constexpr float kBlockedStrikeRetrySeconds = 0.15f;
constexpr Vector2 kEyeLevel{0.f, 0.3f};
constexpr float kPlayerShotPause = 1.f;

// Dangerous enemies come first, and of those the strongest.
bool IsBetterTarget(const Damageable& candidate, Ref<Damageable> best) {
  // The first candidate has nothing to be compared with, so it only needs a hit point left, or to
  // be attackable regardless.
  if (!best) return candidate.hitPoints() >= 1 || candidate.alwaysAttackable;
  // Priority outweighs strength: a low-priority enemy with 80 hit points can't displace an
  // ordinary one with 10, while the reverse does happen.
  if (candidate.isLowPriority && !best->isLowPriority) return false;
  return candidate.hitPoints() > best->hitPoints() || best->isLowPriority;
}

// Lets the animator show each step before the next is taken.
void AddFrameToEveryWait() {
  // A wait of 0.5 seconds becomes 0.5 seconds and one update. Shoot and Attack call this before
  // their first wait.
  Wait::setBasis([](Wait wait) { return wait + Wait::For().Updates(1); });
}

}  // namespace

// Has to run before UpdateCombat, StopFighting or a player's attack, which use these routines
// without testing for them.
void Archer::CreateCombatRoutines() {
  shoot = Skein::Create<&Archer::Shoot>(this);
  attack = Skein::Create<&Archer::Attack>(this);
}

void Archer::UpdateCombat() {
  if (_cooldown > 0.f) _cooldown -= Time::deltaTime();
  // Beyond pacing his attacks, this keeps the target of a running volley from being replaced,
  // since the searches below overwrite _shootingTarget and Shoot holds the cooldown up meanwhile.
  if (_cooldown > 0.f || _character->grabbed() || _character->inert) return;
  // Enemies are asked about first. If one is found, the wildlife search is skipped and can't
  // overwrite the target just chosen.
  if (ShouldShootEnemy() || ShouldShootWildlife()) {
    StartVolley();
  } else if (!attack->running() && ShouldAttackEnemy()) {
    attack->Start();
  }
}

void Archer::StopFighting() {
  if (shoot->running()) {
    // Stop cuts the volley off before it reaches its own UnPause, so without the next line he
    // would stay rooted for the rest of the 5 seconds.
    shoot->Stop();
    _mover->UnPause();
  }
  if (attack->running()) attack->Stop();
}

// The bow

bool Archer::CanShootAt(Ref<SceneObject> enemy) const {
  // A hunter on his own knows better than to stir up a portal.
  const bool isLair = enemy->CompareTag(Tags::EnemySpawn) || enemy->CompareTag(Tags::Unspittable);
  // In a guard slot or with a knight he does shoot at such targets.
  if (isLair && !_inGuardSlot && !_knight) return false;
  const Ref<Damageable> health = enemy->GetComponent<Damageable>();
  return health && health->enabled() && health->IsDamagedBy(DamageSource::Arrow) &&
         Util::TargetInRange(object(), enemy, maxForce);
}

// Besides answering, this sets _shootingTarget, to null if the scan finds nothing suitable. When
// he can't shoot at all it returns before that and leaves the old value.
bool Archer::ShouldShootEnemy() {
  if (state() == State::Flee || !hasBowReady() || (_knight && _knight->holdFire)) return false;
  Ref<Damageable> best;
  for (const Ref<SceneObject>& enemy : _enemyScanner.GetAll()) {
    if (!CanShootAt(enemy)) continue;
    const Ref<Damageable> candidate = enemy->GetComponent<Damageable>();
    if (IsBetterTarget(*candidate, best)) best = candidate;
  }
  _shootingTarget = best ? best->object() : nullptr;
  return bool(best);
}

bool Archer::ShouldShootWildlife() {
  const State doing = state();
  // On his way to a tower he ignores game, but once he is in the slot he may shoot it.
  const bool isInAHurry = doing == State::Flee || doing == State::GoToWall || doing == State::GoToOfferingPillar ||
                          (doing == State::GoToTower && !_inGuardSlot) || newRulerStatue;
  if (isInAHurry || _knight || !hasBowReady() || !Bearings::Realm().isDaytime) return false;

  // Only the closest animal counts. If that one won't do, no other is tried.
  _shootingTarget = _wildlifeScanner.GetClosest();
  if (!Archery::IsStanding(_shootingTarget)) return false;
  // Set before the range is tested, so an animal too far away for a shot still becomes the prey
  // that Hunt runs after.
  _huntingTarget = _shootingTarget;
  return Util::TargetInRange(object(), _huntingTarget, maxForce);
}

void Archer::StartVolley() {
  if (!shoot->running()) shoot->Start();
}

// One volley of a random number of arrows. The target is tested before each draw and again before
// the release, as it may fall or vanish during the waits. All ways out of the loop lead to the
// last two lines, which lift the locks; a return in the middle would leave him paused.
ROUTINE(Archer::Shoot);
Routine::Steps Archer::Shoot() {
  AddFrameToEveryWait();
  _cooldown = kVolleyLockSeconds;
  _mover->Pause(kVolleyLockSeconds);

  for (int shots = Random::Range(minAttempts, maxAttempts); shots > 0 && Archery::IsStanding(_shootingTarget);
       --shots) {
    const int direction = Bearings::Direction(x(), _shootingTarget->x());
    _mover->SetDirection(direction);
    DrawBow();
    // Rolled before the wait because it decides how long the draw takes: a shootPrepTime of 0.9
    // shrinks to 0.3 for a perfect shot, or for an archer with a knight.
    const bool isPerfect = RollPerfectShot();
    co_yield Wait::For().Seconds(shootPrepTime * (isPerfect || _knight ? kQuickDrawFactor : 1.f));
    if (!Archery::IsStanding(_shootingTarget)) break;

    FireArrow(direction, isPerfect);
    // Asked after the arrow has left, so an archer who must run still looses the one he has drawn.
    // In a formation his knight's retreat doesn't cut the volley short.
    const bool mustRun = ShouldFlee() || (!_currentFormation && _knight && _knight->isRetreating);
    co_yield Wait::For().Seconds(mustRun ? shootPrepTime : shootIntervalTime);
    if (mustRun) break;
  }
  _mover->UnPause();
  // Replaces what is left of the 5 second lock with the real pause between volleys.
  _cooldown = CooldownAfterVolley();
}

void Archer::DrawBow() {
  // A shoot trigger that was never consumed would otherwise set off the release as soon as the bow
  // is drawn.
  _animator->ResetTrigger(kShoot);
  _animator.Trigger(kPrepare);
  _absFace.Send(worldScale().x > 0.f);
}

// Both conditions must hold: with a probability of 0.2, about one shot in five is perfect while
// the deity is activated, and none otherwise.
bool Archer::RollPerfectShot() const {
  return Random::Value() < perfectArrowProbability &&
         CampaignSaveData::GetDeityStatus(Deity::Archer) == DeityStatus::Activated;
}

void Archer::FireArrow(int direction, bool perfectShot) {
  if (harmless) return;
  const Archery::Bow bow{arrowPrefab, maxForce, maxError, maxLead, dropInWaterProbability};
  // In a tower his own parent can be the tower itself, as in SetGuardSlotClient, and an arrow hung
  // there would be tied to it.
  const Ref<SceneObject> arrowParent = _guardSlot ? Managers::Inst()->world->gameLayer : parent();
  const Vector2 velocity = Archery::Loose(bow, object(), _shootingTarget, direction, perfectShot, arrowParent);
  // Turns him the way the arrow really flies, which can differ from the direction passed in if the
  // target has crossed over during the draw.
  _mover->SetDirection(velocity.x > 0.f ? Side::Right : Side::Left);

  Sounds::PlayAt(perfectShot ? buffedShootSound : shootSound, *this);
  // The code tells the peer which kind of shot it was; the animator here uses the same trigger for
  // both.
  _animator.SendCode(perfectShot ? kShootPerfect : kShoot);
  _animator->SetTrigger(kShoot);
}

// A formation's override beats the other two times, and the buff shortens whichever applies: 2
// seconds with a buff of 0.5 leave 1.5. A result of zero or less simply means that he is ready at
// once.
float Archer::CooldownAfterVolley() const {
  float cooldown = _knight ? shootCooldownWithKnightTime : shootCooldownTime;
  if (_currentFormation && _currentFormation->overrideShootCooldown > 0.f) {
    cooldown = _currentFormation->overrideShootCooldown;
  }
  return cooldown - buffStrength();
}

// The spear and the shield

bool Archer::ShouldAttackEnemy() {
  static const LayerMask obstacles = LayerMask::Of(Layers::Obstacles);
  if (harmless || _attackMode == AttackMode::Ranged || ShouldSwitchWeapons() || (_pusher && _pusher->enabled()))
    return false;

  const Ref<SceneObject> enemy = _enemyScanner.GetClosest();
  // Stored for StartMeeleAttack, which turns him towards it. Only the closest enemy is considered.
  _meleeTarget = Melee::AsTarget(enemy);
  if (!_meleeTarget ||
      !Util::PredictWithinAttackRange(object(), _meleeAttackRange, _meleeAttackPredictAheadTime, enemy)) {
    return false;
  }
  if (!Physics::Linecast(Vector2(position()) + kEyeLevel, Vector2(enemy->position()) + kEyeLevel, obstacles))
    return true;
  // Something stands between them. The short cooldown spaces out the line tests instead of
  // repeating them each update, and as it is the shared one it holds back the bow too.
  _cooldown = kBlockedStrikeRetrySeconds;
  return false;
}

// The damage waits for the animation: the routine sleeps until OnAnimAttack reports the moment of
// the blow.
ROUTINE(Archer::Attack);
Routine::Steps Archer::Attack() {
  AddFrameToEveryWait();
  _cooldown = _meleeCooldown;
  _mover->Pause(kStrikeLockSeconds);
  StartMeeleAttack();
  co_yield [this] { return _meleeAttackPlaying; };
  TryMeeleDamage();
  // Swaps the long lock for a short recovery. If the blow lands after 0.4 seconds, the remaining
  // 2.1 give way to 0.5.
  _mover->UnPause();
  _mover->Pause(kStrikeRecoverySeconds);
}

void Archer::StartMeeleAttack() {
  Bearings::Face(*_mover, _meleeTarget);
  // Cleared before the trigger, or the report of an earlier strike would let the damage through at
  // once.
  _meleeAttackPlaying = false;
  _animator.Trigger(kAttack);
}

void Archer::OnAnimAttack() {
  Sounds::PlayAt(meleeSound, *this);
  _meleeAttackPlaying = true;
}

void Archer::TryMeeleDamage() {
  // Goes by the hit box and not by _meleeTarget, so whoever stands in the box can be hit.
  Melee::Strike(object(), {.hitBox = _hitBox, .damage = _meleeDamage, .maxHits = _meleeMaxHitsPerAttack});
}

// A monarch in his shape

void Archer::AssumeControl(int playerId, Ref<IUnitController> unitController) {
  ControllableCitizen::AssumeControl(playerId, unitController);
  if (pseudoTarget) pseudoTarget->SetActive(true);
}

void Archer::ReleaseControl() {
  ControllableCitizen::ReleaseControl();
  // The next monarch to drive him must not inherit a press.
  _button = {};
  if (pseudoTarget) pseudoTarget->SetActive(false);
}

void Archer::UpdateActionState(int direction, bool startSprint, bool stopSprint, bool, bool) {
  Steer(direction, startSprint, stopSprint, walkSpeed, runSpeed);
}

// A short press attacks on release, a long one changes the weapon. With a duration of 0.5, letting
// go after 0.3 attacks; holding on switches at 0.5 and again about every 0.5 after that, and the
// release then does nothing. The order is bow, spear, shield if he has one, and back to the bow.
void Archer::UpdatePayState(bool payKey, bool payKeyDown, bool) {
  if (payKeyDown) {
    _button.isPressed = true;
  } else if (!payKey) {
    if (_button.isPressed && !_button.hasChangedWeapon) AttackForPlayer();
    _button = {};
  } else if ((_button.heldFor += Time::deltaTime()) >= _switchWeaponsButtonDuration && _shieldUser) {
    const AttackMode afterSpear = hasShield() ? AttackMode::Shield : AttackMode::Ranged;
    SetDesiredAttackMode(_attackMode == AttackMode::Ranged  ? AttackMode::Melee
                         : _attackMode == AttackMode::Melee ? afterSpear
                                                            : AttackMode::Ranged);
    _button.heldFor = 0.f;
    _button.hasChangedWeapon = true;
  }
}

// In shield mode a press does nothing. Each weapon has its own earliest next time, so a shot
// doesn't delay a strike.
void Archer::AttackForPlayer() {
  if (_attackMode == AttackMode::Ranged && Time::time() > _nextPlayerShot) {
    DrawBow();
    _mover->Pause(kPlayerShotPause);
    StartTask(PlayerShoot());
    _nextPlayerShot = Time::time() + playerShootCooldownTime;
  } else if (_attackMode == AttackMode::Melee && Time::time() > _nextPlayerStrike) {
    // A new strike restarts one that is still under way.
    attack->Start({.resetIfStarted = true});
    _nextPlayerStrike = Time::time() + playerAttackCooldownTime;
  }
}

Task Archer::PlayerShoot() {
  co_yield Task::Seconds(shootPrepTime);
  // Taken after the draw, so the arrow goes where the aim point is at the moment of release.
  _shootingTarget = pseudoTarget;
  // Without an aim point the shot goes the way he faces.
  const int direction = pseudoTarget ? Bearings::Direction(x(), pseudoTarget->x()) : (worldScale().x < 0.f ? -1 : 1);
  FireArrow(direction, RollPerfectShot());
}
