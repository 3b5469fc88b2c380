/*
 * Runs a boar as a routine of states under world authority, with SelectState able to overrule the
 * state that a section has reached. Contacts come in through OnTriggerEnter: light targets are
 * punted at once, heavy ones are parked in _collidingDamageable until Charge, or UpdatePayState
 * when a monarch drives her, deals with them. Death stops the routine and, unless she is driven,
 * starts another that pays out coins and then destroys the body. Animation triggers, the screen
 * shake and requests about control go out as messages. Since the object is pooled, OnEnable and
 * OnDisable must bring back a fresh state.
 */
#include "wildlife/boar.h"

#include "buildings/walls/wall.h"
#include "citizens/habits/bearings.h"
#include "citizens/habits/sounds.h"
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/tags.h"
#include "common/units/mover.h"
#include "common/units/require.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "monarch/player.h"
#include "net/byte_buffer.h"
#include "net/crpc_header.h"
#include "net/network_big_boss.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "routine/routine.h"
#include "services/audio/audio_emitter.h"
#include "soldiers/archer.h"
#include "soldiers/formation.h"
#include "soldiers/formation_unit.h"
#include "units/damageable.h"
#include "units/droppables/coin.h"
#include "wildlife/boar_spawn_group.h"
#include "world/world.h"

REFLECT(BoarData) {
  FIELD(coinsLeftToGive);
  FIELD(retreating);
  FIELD(despawnOnLoad);
}

REFLECT(Boar, Component) {
  FIELD(damageSource);
  FIELD(chargeRange);
  FIELD(chargeTime);
  FIELD(chargeSpeed);
  FIELD(stunRecoveryTime);
  FIELD(wallBounceForce);
  FIELD(knightBounceForce);
  FIELD(walkSpeed);
  FIELD(runSpeed);
  FIELD(retreatSpeed);
  FIELD(hitDamage);
  FIELD(citizenPuntXForce);
  FIELD(citizenPuntYForce);
  FIELD(citizenPuntsBeforeRoar);
  FIELD(_playerStunRecovery);
  FIELD(killReward);
  FIELD(killRewardDelayPerCoin);
  FIELD(rewardOffset);
  FIELD(rewardXForce);
  FIELD(rewardYForce);
  FIELD(transitionPosition);
  FIELD(boarRun);
  FIELD(boarWalk);
  METHOD(OnAnimRunImpact);
  METHOD(OnAnimWalk);
}

ROUTINE(Boar::SpawnRewardCoins);
ROUTINE(Boar::SpawnLeftoverCoins);

namespace {

constexpr int APRoar = Animator::StringToHash("Roar");
constexpr int APRun = Animator::StringToHash("Run");
constexpr int APBump = Animator::StringToHash("Bump");
constexpr int APDead = Animator::StringToHash("Dead");
constexpr int APStunned = Animator::StringToHash("Stunned");
constexpr int APRunNow = Animator::StringToHash("RunNow");

constexpr float AttackHoldFrameDuration = 1.f / 15.f;
constexpr float Acceleration = 0.34f;
constexpr FloatRange FreshFromTheBush{0.2f, 0.7f};
constexpr float FreshFromTheBushTime = 2.f;
constexpr FloatRange ChaseLeg{3.f, 5.f};
constexpr FloatRange ReboundSpread{0.8f, 1.2f};
constexpr float SpeedAfterHit = 0.8f;
constexpr float StepOutOfTheBush = 0.2f;
constexpr float DrivenRoarPause = 4.f;
constexpr float WanderOffTime = 20.f;
constexpr float DrivenStunPause = 10.f;

// True during any transition too, so that a wait begun while the animator is still blending into
// the state does not end before the state is reached.
bool IsPlaying(Ref<Animator> animator, std::string_view state) {
  return animator->IsInTransition() || animator->GetCurrentStateInfo().IsName(state);
}

/// Stone and iron stop her; wood gives way.
bool Stuns(Ref<Damageable> target) {
  if (!target->CompareTag(Tags::Wall)) return false;
  const Ref<Wall> wall = target->GetComponent<Wall>();
  // Something tagged as a wall but without a Wall component does not stun, and so takes full
  // damage.
  return wall && wall->wallEraLevel != TechnologyAge::Wood;
}

bool IsInShieldWall(Ref<Damageable> target) {
  const Ref<IFormationUnit> unit = target->GetComponent<IFormationUnit>();
  const Ref<Formation> formation = unit ? unit->GetFormation() : nullptr;
  return formation && formation->IsShieldWall();
}

}  // namespace

struct Boar::Behaviour : Routine::StateObject<Boar> {
  static void Declare(Routine::Declaration<Behaviour> routine) {
    routine.Logged()
        .Section<&Behaviour::SetUp>()
        .Section<&Behaviour::Appear>(State::Appear)
        .Section<&Behaviour::Roar>(State::Roar)
        .Section<&Behaviour::Chase>(State::Chase)
        .Section<&Behaviour::Stunned>(State::Stunned)
        .Section<&Behaviour::Charge>(State::Charge)
        .Section<&Behaviour::PlayerControl>(State::PlayerControl)
        .Section<&Behaviour::Retreat>(State::Retreat);
  }

  // Has no State of its own, so no Goto by state leads back here; the selector is installed once
  // per run.
  Routine::Steps SetUp() {
    Routine::SelectWith([this] { return self->SelectState(); });
    co_yield Routine::Goto(State::Appear);
  }

  Routine::Steps Appear() {
    self->_mover->Stop();
    co_yield Wait::ForUpdate;
    while (IsPlaying(self->_animator, "Appear")) {
      Vector3 at = self->position();
      // Only the depth is pinned while she emerges; x and y are left as they are.
      at.z = self->transitionPosition.z;
      self->setPosition(at);
      co_yield Wait::ForUpdate;
    }
    self->setPosition(self->position() + Vector3(StepOutOfTheBush, 0.f, 0.f));
    co_yield Routine::Goto(State::Roar);
  }

  Routine::Steps Roar() {
    if (self->ShouldPlayerControl()) {
      // A pause, unlike a stop, also makes UpdateActionState and UpdatePayState ignore the driver.
      // UnPause below ends it as soon as the roar is over.
      self->_mover->Pause(DrivenRoarPause);
    } else {
      self->_mover->Stop();
    }
    self->Trigger(APRoar);
    co_yield Wait::ForUpdate;
    // A trigger the animator has not used up by now would otherwise set off a second roar later.
    self->_animator->ResetTrigger(APRoar);
    while (IsPlaying(self->_animator, "Roar")) co_yield Wait::ForUpdate;

    // Whatever led to this roar has to be cleared before Chase, or SelectState would send her
    // straight back here. _shouldRetreat is left standing on purpose of the order: it is what
    // turns the next Chase into a Retreat.
    self->_shouldRetreatAfterRoar = false;
    self->DrawPuntCount();
    self->_forceRoar = false;
    self->_playerStunned = false;
    self->_mover->UnPause();
    co_yield Routine::Goto(self->ShouldPlayerControl() ? State::PlayerControl : State::Chase);
  }

  Routine::Steps Chase() {
    co_yield Wait::ForUpdate;
    self->_animator->ResetTrigger(APRoar);
    self->Trigger(APRun);
    self->_physicalCollider->setMaterial(nullptr);
    const Ref<Player> quarry = Bearings::Realm().GetNearestUntransformedPlayer(self->x(), true);
    // Without a monarch to hunt she heads for x = 0.
    const float goal = quarry ? quarry->x() : 0.f;
    self->_mover->SetSpeed(self->runSpeed, goal > self->x() ? 1 : -1);
    // The direction holds for a leg of 3 to 5 seconds, so she overruns a monarch who slips past
    // her and turns only when Chase starts over.
    co_yield Wait::For().Seconds(ChaseLeg.Random());
    co_yield Routine::Goto(State::Chase);
  }

  Routine::Steps Stunned() {
    self->_mover->Stop();
    self->Trigger(APStunned);
    co_yield Wait::For().Seconds(self->_personalStunRecoveryTime);
    co_yield Routine::Goto(State::Chase);
  }

  Routine::Steps Charge() {
    self->_animator->ResetTrigger(APRun);
    const Ref<SceneObject> target = self->_chargeTarget;
    // If the target has vanished she charges the way she is facing.
    const int direction = target ? (self->x() < target->x() ? 1 : -1) : (self->localScale().x < 0.f ? -1 : 1);
    self->_mover->SetSpeed(self->chargeSpeed, direction);
    self->_chargeTime = 0.f;
    bool stunned = false;
    // Only a stun or her death cuts the charge short. After ramming wood or a monarch she keeps
    // going until chargeTime has run out.
    while (self->_chargeTime <= self->chargeTime && !self->_isDead) {
      if (self->_collidingDamageable && (stunned = self->Ram())) break;
      co_yield Wait::ForUpdate;
      self->_chargeTime += Time::deltaTime();
    }
    co_yield Routine::Goto(stunned ? State::Stunned : State::Chase);
  }

  // Movement comes from UpdateActionState and UpdatePayState; this section merely watches for a
  // forced roar and for the end of control. The wait at its head keeps it from jumping to itself
  // without ever giving up the frame.
  Routine::Steps PlayerControl() {
    co_yield Wait::ForUpdate;
    if (self->_forceRoar) co_yield Routine::Goto(State::Roar);
    co_yield Routine::Goto(self->ShouldPlayerControl() ? State::PlayerControl : State::Chase);
  }

  Routine::Steps Retreat() {
    self->_collidingDamageable = nullptr;
    // With a bush to go to, the routine waits for the mover to reach it; without one she runs
    // towards an unblocked side for 20 seconds and vanishes there.
    if (const Ref<BoarSpawnGroup> home = self->spawnBush) {
      co_yield self->_mover->SetGoal(home->object(), self->retreatSpeed, 0.f, Mover::OffsetMode::Distance);
    } else {
      const Side away = Bearings::Realm().UnblockedSideToRetreatTo(self->object());
      self->_mover->SetSpeed(self->retreatSpeed, away);
      co_yield Wait::For().Seconds(WanderOffTime);
    }
    self->Retreated();
    Pool::Despawn(self->object());
    co_yield Routine::Complete;
  }
};

// Coming and going

void Boar::OnCreate() {
  _physicalCollider = Require::ChildWithTag(Tags::PhysicalCollider, object())->GetComponent<Collider>();
  _initialPhysicalLayer = _physicalCollider->layer();
  _animator = GetComponent<Animator>();
  _animSync = GetComponent<AnimationSync>();
  _rigidbody = Require::Component<Rigidbody>(object());
  _damageable = Require::Component<Damageable>(object());
  _mover = Require::Component<Mover>(object());
  _wallScanner = Scanner(object(), LayerMask::Of(Layers::Obstacles), chargeRange, 1.f, 1.f);
  // Obstacles count only ahead of her. Charge turns towards its target, so one found behind would
  // make her wheel round to a wall she has already left.
  _wallScanner.rangeBehind = 0.f;
  _mover->maxAccelerationPerFrame = Acceleration;
  // Drawn here and not in OnEnable, so a pooled boar keeps the same recovery time through all her
  // lives.
  _personalStunRecoveryTime = stunRecoveryTime.Random();
  CreateBehaviour();
  // Stays subscribed for the life of the object, while HandleOnDeath comes and goes with OnEnable
  // and OnDisable. Without it the sections would go on steering a dead body.
  _damageable->OnDeath.Subscribe(this, [this](Ref<SceneObject>) {
    if (_behaviour) _behaviour->Stop(true);
  });
  FollowAuthority();
}

void Boar::CreateBehaviour() {
  // Without authority the routine is created but left idle, so _behaviour alone does not mean that
  // she is being run here.
  _behaviour = Skein::Create<Behaviour>(this, {.startNow = NetworkBigBoss::HasWorldAuth(), .initWaitCap = 10});
}

void Boar::OnEnable() {
  // Online, the peer without authority switches the component off and skips the rest, which is
  // meant for the peer that runs her.
  if (NetworkBigBoss::IsOnline() && !NetworkBigBoss::HasWorldAuth()) return setEnabled(false);
  _physicalCollider->setMaterial(nullptr);
  _damageable->OnDeath.Subscribe(this, &Boar::HandleOnDeath);
  _mover->SetSpeedMultiplier(FreshFromTheBush.Random(), FreshFromTheBushTime);
  DrawPuntCount();
  _shouldRetreat = false;
  _shouldRetreatAfterRoar = false;
  _isDead = false;
  // A retreat that was loaded into an earlier life of this object is not hers; a record sets it again.
  _forceRetreat = false;
  // A pooled boar comes back with the routine stopped by her death or by OnDisable. It starts
  // last, because SelectState reads the flags reset above.
  if (NetworkBigBoss::HasWorldAuth() && _behaviour && !_behaviour->running()) _behaviour->Start();
}

void Boar::OnDisable() {
  _damageable->OnDeath.Unsubscribe(this, &Boar::HandleOnDeath);
  _collidingDamageable = nullptr;
  // She may be disabled in the middle of PauseMotion, so its kinematic hold is undone here and not
  // left to the task's last steps.
  _rigidbody->setKinematic(false);
  _rigidbody->setVelocity({});
  _physicalCollider->setLayer(_initialPhysicalLayer);
  _mover->Stop();
  // Retreat despawns her from inside this very routine, which must then run to its own end and not
  // be stopped from within.
  if (_behaviour && !Routine::In(_behaviour)) _behaviour->Stop(true);
  // The field is emptied before the call, so a controller that calls back finds nothing left to
  // release.
  if (const Ref<IUnitController> controller = std::exchange(_unitController, nullptr)) controller->ReleaseControl();
}

Boar::State Boar::state() const { return _behaviour ? _behaviour->latestGoto<State>() : State::Appear; }

// The order is the priority. A driver comes first, then a retreat loaded from a save, and these
// two override any state. Everything after that applies to Chase alone, so appearing, roaring, a
// stun and a charge run to their own end. Roar is tested before Retreat: after she has hit a
// monarch both flags are set, so she goes from Chase to Roar, which clears the first, back to
// Chase, and only then to Retreat.
Boar::State Boar::SelectState() {
  if (ShouldPlayerControl()) return State::PlayerControl;
  if (_forceRetreat) return State::Retreat;
  const State now = state();
  if (now != State::Chase) return now;
  if (_shouldRetreatAfterRoar || _puntsLeftBeforeRoar < 1) return State::Roar;
  if (_shouldRetreat) return State::Retreat;
  if (_collidingDamageable) {
    if (!_chargeTarget) _chargeTarget = _collidingDamageable->object();
    return State::Charge;
  }
  if (const Ref<SceneObject> target = FindPriorityChargeTarget()) {
    _chargeTarget = target;
    return State::Charge;
  }
  return now;
}

// A monarch within chargeRange on either side, the limit included, goes before any obstacle;
// obstacles are found only ahead. A monarch whom damageSource cannot hurt is passed over, and the
// obstacles get their turn.
Ref<SceneObject> Boar::FindPriorityChargeTarget() {
  const Ref<Player> monarch = Bearings::Realm().GetNearestUntransformedPlayer(x(), true);
  if (monarch) {
    const Ref<Damageable> body = monarch->GetComponent<Damageable>();
    if (body && body->IsDamagedBy(damageSource) && std::abs(monarch->x() - x()) <= chargeRange) {
      return monarch->object();
    }
  }
  const Ref<SceneObject> obstacle = _wallScanner.GetClosest();
  // The scan finds the object that was hit, while the charge aims at its parent. An obstacle
  // without a parent gives null, which means no charge.
  return obstacle ? obstacle->parent() : nullptr;
}

// Sets the trigger here and sends it to be replayed by SetAnimation. A trigger set directly on
// _animator stays on this peer.
void Boar::Trigger(int animTrigger) { _animSync->SetAndSendAnimationTrigger(_animator, animTrigger); }

void Boar::DrawPuntCount() { _puntsLeftBeforeRoar = citizenPuntsBeforeRoar.Random(); }

// The sound is kept so that HandleOnDeath can fade it out.
void Boar::OnAnimRunImpact() { _runSound = boarRun ? boarRun->Play(position()) : nullptr; }
void Boar::OnAnimWalk() { _walkSound = boarWalk ? boarWalk->Play(position()) : nullptr; }

// Running into things

void Boar::OnTriggerEnter(Ref<Collider> other) {
  if (!_behaviour || _isDead) return;
  const State now = state();
  // While she appears, roars, is stunned or retreats, a touch does nothing. Under a driver only a
  // charge makes contacts count.
  if (now != State::Charge && now != State::Chase && !_playerCharging) return;
  TryDamage(other->GetComponentInParent<Damageable>());
}

void Boar::TryDamage(Ref<Damageable> target) {
  if (!NetworkBigBoss::HasWorldAuth()) Log::Error("ATTEMPTING TO DAMAGE BOAR CLIENTSIDE");
  if (!target || !target->IsDamagedBy(damageSource)) return;
  // These need the bounce, the shake and perhaps the stun that go with a collision, so they are
  // parked for Ram or UpdatePayState. There is room for one: a later contact replaces it.
  if (target->CompareTag(Tags::Wall) || target->CompareTag(Tags::Player) || IsInShieldWall(target)) {
    _collidingDamageable = target;
    return;
  }
  const Ref<Archer> archer = target->GetComponent<Archer>();
  if (archer && archer->guardSlot()) return;
  Punt(target);
}

void Boar::Punt(Ref<Damageable> target) {
  // The sign of her scale throws the target the way she faces.
  const float xForce = citizenPuntXForce.Random() * Mathf::Sign(localScale().x);
  const Vector2 force{xForce, citizenPuntYForce.Random()};
  target->ReceiveDamage(GetDamageForTarget(target->tag()), object(), damageSource, force);
  // When the draw was 2, the second punt leaves 0, which is below 1, and SelectState turns the
  // next Chase into a Roar that draws anew.
  --_puntsLeftBeforeRoar;
}

// Applies to punts only. Knights in a shield wall are rammed instead and take the full hitDamage.
int Boar::GetDamageForTarget(const std::string& tag) const {
  return tag == Tags::Squire || tag == Tags::Knight ? 1 : hitDamage;
}

// Deals with the parked target and tells Charge whether she is stunned. The caller makes sure that
// there is a target.
bool Boar::Ram() {
  const Ref<Damageable> target = _collidingDamageable;
  const bool stunned = Stuns(target);
  if (target->CompareTag(Tags::Wall)) Trigger(APBump);
  // Stone, iron or a monarch will send her home after one more roar; wood or a shield wall clears
  // both flags and she goes on hunting.
  _shouldRetreat = _shouldRetreatAfterRoar = stunned || target->CompareTag(Tags::Player);
  ApplyCollisionDamage(stunned ? 0 : hitDamage, target);
  ShakeCamera();
  _shakeScreen.Send();
  // A target that has survived stays parked for another ram.
  if (target->isDead) _collidingDamageable = nullptr;
  return stunned;
}

void Boar::ApplyCollisionDamage(int damage, Ref<Damageable> target) {
  target->ReceiveDamage(damage, object(), damageSource);
  // Read before PauseMotion sets the velocity to zero. Against a soft surface she keeps four
  // fifths of it: 10 becomes 8.
  Vector2 after = _rigidbody->velocity() * SpeedAfterHit;
  if (target->surface == DamageSurface::Armored || target->surface == DamageSurface::Structure) {
    const Vector2 bounce = target->surface == DamageSurface::Armored ? knightBounceForce : wallBounceForce;
    const float spread = ReboundSpread.Random();
    // One factor for both axes varies the strength but not the angle, and her scale mirrors the
    // bounce. A force of (-4, 3) with a spread of 1 becomes (4, 3) when her scale is (-1, 1).
    after = bounce * spread * Vector2(localScale().x, localScale().y);
  }
  // The damage dealt above may have led to her being switched off, and then there is no motion
  // left to hold.
  if (activeInHierarchy()) StartTask(PauseMotion(AttackHoldFrameDuration, after));
}

Task Boar::PauseMotion(float duration, Vector2 velocityAfter) {
  _mover->Pause(duration);
  _rigidbody->setVelocity({});
  // Keeps other bodies from pushing her during the hold. It has to end before the new velocity is
  // set, as a kinematic body is not moved by forces.
  _rigidbody->setKinematic(true);
  co_yield Task::Seconds(duration);
  _rigidbody->setKinematic(false);
  // If she died during the hold, the zero velocity from HandleOnDeath must stand.
  if (!_isDead) _rigidbody->setVelocity(velocityAfter);
}

void Boar::ShakeCamera() {
  if (const Ref<ICameraMarshaller> cameras = CameraMarshaller::Inst()) {
    if (const Ref<MainCamera> camera = cameras->GetClosestCamera(x())) camera->Shake(Vector2(position()), 1.f, 1.f);
  }
}

// Death

void Boar::HandleOnDeath() {
  Sounds::FadeOut(_runSound, 0.2f);
  Sounds::FadeOut(_walkSound, 0.2f);
  _isDead = true;
  _rigidbody->setVelocity({});
  _animator->SetBool(APDead, true);
  if (!NetworkBigBoss::HasWorldAuth()) return;
  _animSync->Send(APDead, true);
  // The local reference keeps the controller alive even if its ReleaseControl empties the field. A
  // driven boar starts no coin routine and so pays no reward.
  if (const Ref<IUnitController> controller = _unitController) {
    controller->ReleaseControl();
    return;
  }
  _rewardCoins = Skein::Create<&Boar::SpawnRewardCoins>(this, {.startNow = true});
}

void Boar::DropRewardCoin() {
  const Managers& managers = *Managers::Inst();
  const Vector3 at = position() + Vector3(rewardOffset.x, rewardOffset.y, 0.f);
  const Ref<Coin> coin = Pool::Spawn(managers.holder->coinPrefab, at, 0.f, managers.world->gameLayer);
  // The callers count the coin as paid all the same, so a pool that gives nothing cannot keep
  // their loops running.
  if (!coin) return;
  const float xForce = rewardXForce.Random();
  const float yForce = rewardYForce.Random();
  coin->Drop(object(), {xForce, yForce}, rewardOffset, PickUpPolicy::Nobody, true, false, false);
}

// Counts _coinsRemaining down after each drop, so that a save taken midway holds what is still
// owed. With a reward of 5, a save after two coins stores 3, and ApplyData has SpawnLeftoverCoins
// pay just those.
Routine::Steps Boar::SpawnRewardCoins() {
  _coinsRemaining = killReward;
  for (int i = 0; i < killReward; ++i) {
    co_yield Wait::For().Seconds(killRewardDelayPerCoin);
    DropRewardCoin();
    --_coinsRemaining;
  }
  // ApplyData resumes a payout only above 0, so a save from here on owes nothing.
  _coinsRemaining = -1;
  _damageable->DestroyNow();
}

Routine::Steps Boar::SpawnLeftoverCoins() {
  while (_coinsRemaining >= 1) {
    co_yield Wait::For().Seconds(killRewardDelayPerCoin);
    DropRewardCoin();
    --_coinsRemaining;
  }
  _damageable->DestroyNow();
}

// Driven by a monarch

void Boar::AssumeControl(int playerId, Ref<IUnitController> unitController) {
  PlayerId = playerId;
  _unitController = unitController;
  if (!NetworkBigBoss::HasWorldAuth()) return;
  _controllerRequest.Send(playerId);
  if (playerId != 0) _cameraFocusRequest.Send(playerId);
}

void Boar::ReleaseControl() {
  _unitController = nullptr;
  PlayerId = -1;
  // Once nobody drives her, a save should bring her back and not have her removed on loading.
  DespawnOnLoad = false;
}

void Boar::UpdateActionState(int direction, bool startSprint, bool stopSprint, bool, bool) {
  if (_mover->isPaused() || _isDead) return;
  if (!startSprint && !stopSprint && direction != 0) {
    _mover->SetSpeed(_controllableSprinting ? chargeSpeed : walkSpeed, direction);
    return;
  }
  // Reached when a sprint starts or stops, or when she is to stand still. Standing still therefore
  // ends a sprint as well, and she sets off again at walkSpeed.
  _controllableSprinting = startSprint;
  if (direction == 0) return _mover->Stop();
  _mover->SetSpeed(_controllableSprinting ? chargeSpeed : walkSpeed, direction);
}

// The driver's counterpart of Charge and Ram: it uses the same damage and bounce, but a pause in
// place of the Stunned state, and it sets no retreat flags. Holding the pay key or sprinting keeps
// the charge going in the direction she faces.
void Boar::UpdatePayState(bool payKey, bool, bool) {
  if ((!payKey && !_controllableSprinting) || _playerStunned || _mover->isPaused() || _isDead) {
    _playerCharging = false;
    return;
  }
  _playerCharging = true;
  _mover->SetSpeed(chargeSpeed, localScale().x < 0.f ? -1 : 1);
  const Ref<Damageable> target = _collidingDamageable;
  if (!target) return;
  const bool stunned = Stuns(target);
  if (target->CompareTag(Tags::Wall)) Trigger(APBump);
  ApplyCollisionDamage(stunned ? 0 : hitDamage, target);
  ShakeCamera();
  _shakeScreen.Send();
  if (stunned) {
    Trigger(APStunned);
    // Deliberately longer than the stun. With a recovery of 3 seconds the pause would last 13, but
    // at 3 the forced roar takes over, and its end lifts the pause and clears _playerStunned.
    _mover->Pause(_playerStunRecovery + DrivenStunPause);
    StartTask(ForceRoarAfterSeconds(_playerStunRecovery));
  }
  _collidingDamageable = nullptr;
  _playerStunned = stunned;
}

Task Boar::ForceRoarAfterSeconds(float seconds) {
  co_yield Task::Seconds(seconds);
  _forceRoar = true;
}

void Boar::RecvCameraFocusRequest(int playerId) {
  // Camera 1 is used only for player 1 while IsP2Active holds; in every other case the view is
  // camera 0.
  const int camera = Managers::IsP2Active() && playerId == 1 ? 1 : 0;
  CameraMarshaller::Inst()->GetCamera(camera)->SetTarget(object(), false, true, true);
}

void Boar::RecvControllerRequest(int playerId) {
  const Ref<Player> monarch = Bearings::Realm().GetPlayer(playerId);
  // The id comes from a message, so an unknown one is rejected as a bad message. A monarch who has
  // no controller at the moment is quietly passed over.
  if (!monarch) throw BadMessage(Format("There is no player {0}", playerId));
  if (monarch->CurrentUnitController) monarch->CurrentUnitController->SetCurrentTargetUnit(object());
}

// Mirroring

bool Boar::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  if (parentHeaderRef && parentHeaderRef->isCurrent()) {
    Log::Error(this, "Attempted to re-register already registered RPC component!");
    return false;
  }
  return IRPCable::BeginRegisteringRPCs(headerRef);
}

void Boar::SetAnimation(int animCode) {
  if (NetworkBigBoss::HasWorldAuth()) return;
  if (animCode == APDead) {
    // Only this code carries a bool, written by the Send in HandleOnDeath. Reading one for a plain
    // trigger would take bytes that were never sent for it.
    _animator->SetBool(APDead, ByteBuffer::Read<bool>());
  } else if (animCode == APRun) {
    // The mirrored animator gets a trigger of its own for running.
    _animator->SetTrigger(APRunNow);
  } else {
    _animator->SetTrigger(animCode);
  }
}

// Saves

SavedRecord Boar::RetrieveData() { return BoarData{_coinsRemaining, state() == State::Retreat, DespawnOnLoad}; }

void Boar::ApplyData(const SavedRecord& record) {
  if (record.Is<BoarData>()) {
    const auto data = record.As<BoarData>();
    if (data.coinsLeftToGive > 0) {
      _coinsRemaining = data.coinsLeftToGive;
      _rewardCoins = Skein::Create<&Boar::SpawnLeftoverCoins>(this, {.startNow = true});
    }
    // SelectState acts on this before it looks at the current state. OnEnable clears it, so the
    // record has to be applied after she is enabled.
    _forceRetreat = data.retreating;
    if (data.despawnOnLoad) StartTask(DespawnOnLoadRoutine());
  }
  // The bush is not part of the record, so it is looked up whatever the record holds. If the scene
  // has none, Retreat falls back on running off to one side.
  spawnBush = Scenes::FindComponent<BoarSpawnGroup>();
}

Task Boar::DespawnOnLoadRoutine() {
  co_yield Task::Until([] { return Bearings::HasRealm() && bool(Bearings::Realm().playerOne); });
  // OnEnable does not reset this flag, so it is cleared before the object returns to the pool and
  // cannot pass into its next life.
  DespawnOnLoad = false;
  Pool::Despawn(object());
}
