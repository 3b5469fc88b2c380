/*
 * Runs an archer ghost that files behind a leader or its summoner and shoots volleys at enemies.
 * Two routines share the unit: Behaviour moves it through the states that SelectState ranks, while
 * Shoot, started from OnUpdate, pauses the mover and fires. They meet in _shootingTarget, which
 * ShouldShootEnemy sets, Shoot aims at, and FollowKnight gives way to. The peer with world
 * authority runs this and sends facing, animation codes and guard state; online, the other peer
 * disables the component and replays what arrives.
 */
#include "powers/spectres/warrior_ghost.h"

#include "citizens/character.h"
#include "citizens/habits/bearings.h"
#include "citizens/habits/sounds.h"
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/tags.h"
#include "common/units/mover.h"
#include "common/units/target_cacher.h"
#include "common/units/util.h"
#include "economy/statues/deity.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "monarch/player.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "net/sync/position_sync.h"
#include "powers/items/hels_head.h"
#include "powers/spectres/warrior_ghost_leader.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "soldiers/archery.h"
#include "units/damageable.h"
#include "units/projectiles/arrow.h"

ENUM_NAMES(WarriorGhost::State, Stand, FollowKnight, Held, Grabbed, Inert, FollowPlayer);

REFLECT(WarriorGhost, HelsGhost) {
  FIELD(_distanceFromKnight);
  FIELD(_arrowPrefab);
  FIELD(_shootRange);
  FIELD(_maxForce);
  FIELD(_maxError);
  FIELD(_minAttempts);
  FIELD(_maxAttempts);
  FIELD(_shootPrepTime);
  FIELD(_shootIntervalTime);
  FIELD(_shootCooldownTime);
  FIELD(_shootCooldownWithKnightTime);
  FIELD(_perfectArrowProbability);
  FIELD(_dropInWaterProbability);
  FIELD(_shootSound);
  FIELD(_buffedShootSound);
}

namespace {

constexpr int APReady = Animator::StringToHash("Ready");
constexpr int APShoot = Animator::StringToHash("Shoot");
constexpr int APShootPerfect = Animator::StringToHash("ShootPerfect");
constexpr int APIdleness = Animator::StringToHash("Idleness");
constexpr float AppearSeconds = 2.2f;
constexpr float HoldSeconds = 4.5f;
constexpr float VolleyLockSeconds = 5.f;
constexpr float KillingDamage = 999;
constexpr Vector2 BowOffset{0.15f, 0.4f};
// A target 6 away that moves right at 1 is led by 0.5, and at 2 by the cap of 0.75. At 4 or nearer
// there is no lead.
constexpr float LeadDistance = 4.f;
constexpr float LeadFactor = 0.5f;
constexpr float MaxLead = 0.75f;

Ref<TargetCacher> Targets() { return Managers::InstExists() ? Managers::Inst()->targetCache : nullptr; }

Ref<Dominion> Realm() { return Managers::InstExists() ? Managers::Inst()->dominion : nullptr; }

bool ClientListens() { return NetworkBigBoss::IsOnline() && NetworkBigBoss::IsClientPresent(); }

// Lets the animator show each step before the next is taken.
void AddFrameToEveryWait() {
  Wait::setBasis([](Wait wait) { return wait + Wait::For().Updates(1); });
}

// Returns a launch velocity, not an angle: the solver fills two directions, a low and a high arc,
// and the chosen one is scaled by maxForce. The aim is at the collider's centre, or at the
// object's position if it has no collider.
Vector2 BestShot(Ref<SceneObject> target, Vector2 arrowPosition, float maxForce) {
  const Ref<Collider> collider = target->GetComponent<Collider>();
  const Vector2 centre = collider ? collider->bounds().center() : Vector2(target->position());
  Vector2 offset = centre - arrowPosition;
  const Ref<Rigidbody> body = target->GetComponent<Rigidbody>();
  // Aimed ahead of a moving target, though never more than so far to the right.
  if (std::abs(offset.x) > LeadDistance && body) offset.x += std::min(MaxLead, LeadFactor * body->velocity().x);
  Vector2 low, high;
  const bool reachable = Util::ComputeTrajectoryAngle(offset, maxForce, low, high, -1.f);
  // A target out of reach still gets a shot at full force, along the direction the solver left in
  // high.
  if (!reachable) return high * maxForce;
  static const LayerMask obstacles = LayerMask::Of(Layers::Obstacles);
  // The low arc is preferred; the high one is taken when the cast along the low arc meets an
  // obstacle.
  return (Util::ParabolaCast(low * maxForce, arrowPosition, offset, obstacles) ? high : low) * maxForce;
}

}  // namespace

// The state machine of the ghost, with one section for each state. SetUp and Begin carry no State,
// so they run as the lead-in and no Goto by state can name them.
struct WarriorGhost::Behaviour : Routine::StateObject<WarriorGhost> {
  struct Locals {
  } locals;

  static void Declare(Routine::Declaration<Behaviour> routine) {
    routine.Logged()
        .Section<&Behaviour::SetUp>()
        .Section<&Behaviour::Begin>()
        .Section<&Behaviour::Stand>(State::Stand)
        .Section<&Behaviour::FollowKnight>(State::FollowKnight)
        .Section<&Behaviour::FollowPlayer>(State::FollowPlayer)
        .Section<&Behaviour::Held>(State::Held)
        .Section<&Behaviour::Grabbed>(State::Grabbed)
        .Section<&Behaviour::Inert>(State::Inert);
  }

  void SetIdleness() const { self->_animator->SetFloat(APIdleness, 1.f); }

  Routine::Steps SetUp() {
    // Gives the routine the same choice that Begin makes for the first state, so the ranking stays
    // in SelectState alone.
    Routine::SelectWith([this] { return self->SelectState(); });
    co_return;
  }

  Routine::Steps Begin() {
    co_yield Routine::StartsHere;
    co_yield Routine::Goto(self->SelectState());
  }

  Routine::Steps Stand() {
    SetIdleness();
    co_yield Wait::ForUpdate;
  }

  Routine::Steps FollowKnight() {
    SetIdleness();
    // Goto leaves the section, so the next line can rely on a leader. A shooting target also sends
    // him to Stand, which keeps him from walking off while there is something to shoot.
    if (!self->_warriorGhostLeader || self->_shootingTarget) co_yield Routine::Goto(State::Stand);
    self->FileBehind(self->_warriorGhostLeader->object());
    co_yield Wait::Until().True([this] { return bool(self->_warriorGhostLeader); });
    // The section has no end of its own; it is left from outside, as by the Goto in SetKnight or
    // Hold.
    co_yield Wait::Forever;
  }

  Routine::Steps FollowPlayer() {
    while (self->ShouldFollowPlayer()) {
      // The goal is given anew on each update, so a changed place in the file takes effect without
      // leaving the state. The spacing is drawn again as well.
      if (self->Summoner) self->FileBehind(self->Summoner->object());
      co_yield Wait::ForUpdate;
    }
    co_yield Routine::Goto(State::Stand);
  }

  Routine::Steps Held() {
    self->_mover->Stop();
    co_yield Wait::For().Seconds(HoldSeconds);
    co_yield Routine::Goto(State::Stand);
  }

  Routine::Steps Grabbed() {
    co_yield Wait::Until().False(self->_character->iGrabbed());
    co_yield Routine::Goto(State::Stand);
  }

  // Completes the routine instead of waiting; the next OnEnable starts it from the beginning.
  Routine::Steps Inert() { co_yield Routine::Complete; }
};

ROUTINE(WarriorGhost::Shoot);

// ---- Life

void WarriorGhost::OnCreate() {
  HelsGhost::OnCreate();
  _enemyScanner = Scanner(object(), LayerMask::Of(Layers::Enemies), _shootRange, 2.f, 6.f, true);
  behaviour = Skein::Create<Behaviour>(this, {.startNow = NetworkBigBoss::HasWorldAuth()});
  shoot = Skein::Create<&WarriorGhost::Shoot>(this);
  FollowAuthority();
}

void WarriorGhost::OnEnable() {
  // Online without authority the component switches itself off before it subscribes to anything,
  // so this copy neither moves nor shoots by its own decision.
  if (NetworkBigBoss::IsOnline() && !NetworkBigBoss::HasWorldAuth()) {
    setEnabled(false);
    return;
  }
  Appear(AppearSeconds);
  if (const Ref<PositionSync> sync = GetComponent<PositionSync>()) sync->setEnabled(true);
  if (_damageable) {
    _damageable->invulnerable = false;
    _damageable->OnDeath.Subscribe(this, &WarriorGhost::HandleOnDeath);
  }
  if (_character) _character->OnGrabbed.Subscribe(this, &WarriorGhost::HandleOnGrabbed);
  if (const Ref<TargetCacher> targets = Targets(); targets && _damageable) targets->RegisterPriorityTarget(_damageable);
  if (const Ref<Dominion> realm = Realm(); realm && !realm->isSafe()) realm->DistributeFreeArchers();
  _isWearingBannerColor = false;
  // A ghost from the pool may have a routine that was already started, so it is reset rather than
  // continued from an old state.
  behaviour->Start({.resetIfStarted = true});
}

void WarriorGhost::OnDisable() {
  const Ref<Dominion> realm = Realm();
  if (!realm) return;
  if (!_character) {
    Log::Error(this, "Character reference on archer disable is null");
  } else {
    _character->OnGrabbed.Unsubscribe(this, &WarriorGhost::HandleOnGrabbed);
  }
  if (_damageable) _damageable->OnDeath.Unsubscribe(this, &WarriorGhost::HandleOnDeath);
  if (_warriorGhostLeader) _warriorGhostLeader->RemoveArcher(this);
  _warriorGhostLeader = nullptr;
  if (const Ref<TargetCacher> targets = Targets(); targets && _damageable) {
    targets->DeregisterPriorityTarget(_damageable);
  }
  behaviour->Stop();
  if (ClientListens()) SendGuardState(false);
  if (!realm->isSafe()) realm->DistributeFreeArchers();
  HelsGhost::OnDisable();
}

void WarriorGhost::OnUpdate() {
  if (!_damageable || _damageable->isDead) return;
  if (_cooldown > 0.f) _cooldown -= Time::deltaTime();
  const bool free = _character && !_character->grabbed() && !_character->inert;
  // ShouldShootEnemy also picks the target, so it has to run before Shoot starts. Early in a
  // volley the cooldown lock makes it return before it touches the target that Shoot is aiming at.
  if (free && ShouldShootEnemy() && !shoot->running()) shoot->Start();
}

// The order is the priority: inert beats grabbed, grabbed beats following, and the knight beats
// the player. Held is not chosen here; it comes from Hold.
WarriorGhost::State WarriorGhost::SelectState() const {
  if (_character && _character->inert) return State::Inert;
  if (_character && _character->grabbed()) return State::Grabbed;
  if (ShouldFollowKnight()) return State::FollowKnight;
  if (ShouldFollowPlayer()) return State::FollowPlayer;
  return State::Stand;
}

// ---- The band

void WarriorGhost::AddToFormation(Ref<WarriorGhostLeader>& spawnedLeader) {
  const Ref<Damageable> health = spawnedLeader ? spawnedLeader->GetComponent<Damageable>() : nullptr;
  // A leader that is missing, dead or without health is passed over, and the ghost's present tie
  // is left as it is.
  if (health && !health->isDead) SetKnight(spawnedLeader);
}

void WarriorGhost::SetKnight(Ref<WarriorGhostLeader> vanguard) {
  const bool swap = bool(vanguard);
  // With a new leader the detach message is held back, since the attach message at the end takes
  // its place.
  RemoveFromKnight(swap);
  if (vanguard) vanguard->AddArcher(this);
  _warriorGhostLeader = vanguard;
  if (_character) _character->UpgradeTransitionFX();
  // The jump is made from outside the routine only; while one of its own steps is executing, the
  // request is dropped. From Stand he can be sent on to follow the new leader.
  if (swap && behaviour->running() && !behaviour->executing()) behaviour->Goto(State::Stand);
  if (ClientListens()) SendGuardState(true);
}

void WarriorGhost::RemoveFromKnight(bool swap) {
  if (!_warriorGhostLeader) return;
  _warriorGhostLeader->RemoveArcher(this);
  _warriorGhostLeader = nullptr;
  if (ClientListens() && !swap) SendGuardState(false);
}

bool WarriorGhost::isAvailable() const {
  // A ghost without a character counts as not grabbed, so a missing part does not make it
  // unavailable.
  return !_warriorGhostLeader && activeInHierarchy() && !(_character && _character->grabbed());
}

void WarriorGhost::Hold() {
  // A request that comes while the routine is stopped or in the middle of a step is ignored, not
  // queued.
  if (behaviour->running() && !behaviour->executing()) behaviour->Goto(State::Held);
}

void WarriorGhost::FileBehind(Ref<SceneObject> leader) {
  const int place = head ? head->GetGhostFollowIndex(this) : 1;
  const float step = _distanceFromKnight.Random();
  // The offset is negative to put him behind the leader: a step of 0.5 at place 3 gives -1.5.
  // Without a head he takes place 1.
  _mover->SetGoal(leader, _runSpeed, -(step * static_cast<float>(place)), Mover::OffsetMode::Formation);
}

void WarriorGhost::KillUnit() {
  // The end is dealt as damage instead of a direct despawn, so it takes the usual way through
  // death, where HandleOnDeath stops the volley.
  if (_damageable) _damageable->ReceiveDamage(static_cast<int>(KillingDamage), nullptr, DamageSource::Troll);
}

void WarriorGhost::HandleOnGrabbed() {
  if (_warriorGhostLeader) _warriorGhostLeader->RemoveArcher(this);
}

void WarriorGhost::HandleOnDeath() { shoot->Stop(); }

// ---- Shooting

bool WarriorGhost::ShouldShootEnemy() {
  // Returns before the target is cleared, so a volley still under its cooldown lock keeps its
  // target.
  if (_cooldown > 0.f || !_damageable || _damageable->hitPoints() < 1) return false;
  _shootingTarget = nullptr;
  Ref<Damageable> best;
  for (const Ref<SceneObject>& candidate : _enemyScanner.GetAll()) {
    // Being inside the scanner's range is not enough; the arrow must also be able to get there
    // with _maxForce.
    if (!candidate || !Util::TargetInRange(object(), candidate, _maxForce)) continue;
    const Ref<Damageable> health = candidate->GetComponent<Damageable>();
    if (!health || !health->IsDamagedBy(DamageSource::Arrow) || !health->enabled()) continue;
    // The first pick needs hit points or alwaysAttackable. After that more hit points win: against
    // an ordinary best of 5, an ordinary enemy of 8 takes over but a low-priority one of 20 does
    // not. A low-priority best yields to the next ordinary enemy whatever its points.
    if (!best) {
      if (health->hitPoints() > 0 || health->alwaysAttackable) best = health;
    } else if ((!health->isLowPriority || best->isLowPriority) &&
               (health->hitPoints() > best->hitPoints() || best->isLowPriority)) {
      best = health;
    }
  }
  if (best) _shootingTarget = best->object();
  return bool(_shootingTarget);
}

Routine::Steps WarriorGhost::Shoot() {
  AddFrameToEveryWait();
  // A provisional lock for the length of the volley, matched by the mover's pause. Both are
  // replaced at the end, by the real cooldown and by UnPause.
  _cooldown = VolleyLockSeconds;
  _mover->Pause(VolleyLockSeconds);
  const int shots = _minAttempts == _maxAttempts ? _minAttempts : Random::Range(_minAttempts, _maxAttempts);
  for (int shot = 0; shot < shots && Archery::IsStanding(_shootingTarget); ++shot) {
    const int direction = _shootingTarget->localPosition().x > localPosition().x ? 1 : -1;
    _mover->SetDirection(direction);
    // Clears a trigger left from an earlier shot, which could otherwise release the bow while he
    // is still drawing.
    _animator->ResetTrigger(APShoot);
    _animator.Trigger(APReady);
    if (NetworkBigBoss::HasWorldAuth()) _absFace.Send(worldScale().x > 0.f);
    // Perfect arrows need the archer deity activated as well as the draw. With a probability of
    // 0.2, about one arrow in five is perfect while the blessing lasts.
    const bool blessed = CampaignSaveData::GetDeityStatus(Deity::Archer) == DeityStatus::Activated;
    const bool perfect = blessed && Random::Value() < _perfectArrowProbability;
    // A perfect arrow takes a third of the time to prepare: 0.9 seconds becomes 0.3. The target
    // can vanish during this wait, which is why it is checked again before the shot.
    co_yield Wait::For().Seconds(perfect ? _shootPrepTime / 3.f : _shootPrepTime);
    // Switched off or not, a health that has died ends the volley here.
    if (!_shootingTarget || !_shootingTarget->activeInHierarchy()) break;
    if (const Ref<Damageable> health = _shootingTarget->GetComponent<Damageable>(); health && health->isDead) break;
    FireArrow(direction, perfect);
    co_yield Wait::For().Seconds(_shootIntervalTime);
  }
  // Runs after an early break too, when Ready was triggered but FireArrow was not reached.
  _animator.Trigger(APShoot);
  _mover->UnPause();
  _mover->Stop();
  _cooldown = _warriorGhostLeader ? _shootCooldownWithKnightTime : _shootCooldownTime;
}

void WarriorGhost::FireArrow(int direction, bool perfectShot) {
  // A harmless ghost, or one without an arrow prefab, still plays the sound and the clip; just no
  // arrow flies.
  if (!_harmless && _arrowPrefab) {
    // The bow is mirrored with the facing: at x = 10 the arrow starts from 10.15 to the right and
    // from 9.85 to the left.
    const Vector3 start(x() + BowOffset.x * static_cast<float>(direction), y() + BowOffset.y, z());
    Vector2 velocity = BestShot(_shootingTarget, Vector2(start), _maxForce);
    const Ref<Arrow> arrow = Pool::Spawn(_arrowPrefab, start);
    if (arrow) {
      arrow->object()->SetParent(parent());
      // The cap comes before the error, so an imperfect shot may exceed it: with a force of 10 and
      // an error of 0.1 the speed ends between 9 and 11.
      if (glm::length(velocity) > _maxForce) velocity = glm::normalize(velocity) * _maxForce;
      if (!perfectShot) {
        if (Random::Value() < _dropInWaterProbability) arrow->DropInWater();
        velocity *= Random::Range(1.f - _maxError, 1.f + _maxError);
      }
      _mover->SetDirection(velocity.x > 0.f ? 1 : -1);
      Archery::Launch(arrow, object(), velocity, perfectShot);
    }
  }
  // Both kinds of shot use the same clip. They differ in the sound and in the code sent, from
  // which the peer picks its own sound.
  if (perfectShot) {
    Sounds::PlayAt(_buffedShootSound, *this);
    if (NetworkBigBoss::HasWorldAuth()) _animator.SendCode(APShootPerfect);
  } else {
    if (NetworkBigBoss::HasWorldAuth()) _animator.SendCode(APShoot);
    Sounds::PlayAt(_shootSound, *this);
  }
  _animator->SetTrigger(APShoot);
}

// ---- The peer

void WarriorGhost::SetAnimation(int animCode) {
  if (NetworkBigBoss::HasWorldAuth() || !_animator.local()) return;
  // Triggers not yet consumed are cleared first, so a late message does not play an old step after
  // the new one.
  _animator.ResetTriggers({APShoot, APReady});
  // APShootPerfect serves as a message code here and is turned into the ordinary APShoot trigger;
  // other codes are passed on as triggers unchanged.
  if (animCode == APShootPerfect || animCode == APShoot) {
    _animator->SetTrigger(APShoot);
    Sounds::PlayAt(animCode == APShootPerfect ? _buffedShootSound : _shootSound, *this);
  } else {
    _animator->SetTrigger(animCode);
  }
}

bool WarriorGhost::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register already registered RPC component!");
}

void WarriorGhost::SendGuardState(bool attached) const {
  if (!_guardState.CanSend()) return;
  // The bytes go through ByteBuffer's static functions, so preparing, writing and sending have to
  // follow each other without another write between them.
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(attached);
  _guardState.SendWritten();
}

void WarriorGhost::ReceiveGuardState() {
  constexpr int expected = ByteBuffer::GetSize<bool>();
  // A message of the wrong length is logged and dropped before any of it is read.
  if (const int received = ByteBuffer::PollDataAvailableLength(); received != expected) {
    return Log::Error(this, "Received incorrect data signature: Expected {1} bytes, received {0}.", received, expected);
  }
  ByteBuffer::ReadBool();
}

// The sender takes the facing from its world scale, so it is applied in the world too and not
// relative to a parent that may be mirrored.
void WarriorGhost::RecvAbsFace(bool facesRight) { Bearings::FaceInWorld(*this, facesRight); }

// The record of a realm archer, of which a joining peer uses nothing.
void WarriorGhost::GetSerializationData() {
  const bool onBoat = parent() && parent()->CompareTag(Tags::BoatBody);
  ByteBuffer::Write(_isWearingBannerColor, int16_t{0}, -1, int16_t{0}, onBoat);
}

void WarriorGhost::DeserializeFromData() {
  [[maybe_unused]] const auto first = ByteBuffer::Read<int16_t>();
  [[maybe_unused]] const auto second = ByteBuffer::Read<int>();
  [[maybe_unused]] const auto third = ByteBuffer::Read<int16_t>();
}
