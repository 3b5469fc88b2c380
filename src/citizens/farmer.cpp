/*
 * Holds what a farmer does outside its routine: joining and leaving the realm, pricing fields and
 * bushes, answering clip events, obeying a monarch, and storing its state for saves and the peer.
 * The routine started in OnEnable makes the decisions and shares its fields with the methods here.
 * Assignments from outside change _farmland or _queuedJob and then trigger the routine, so that it
 * chooses again. The clip events move _attackState and _isForaging forward, and sections of the
 * routine wait for those changes.
 */
#include "citizens/farmer.h"

#include "buildings/farms/farmland.h"
#include "buildings/ship/boat.h"
#include "citizens/character.h"
#include "citizens/habits/bearings.h"
#include "citizens/habits/boarding.h"
#include "citizens/habits/melee.h"
#include "citizens/habits/sounds.h"
#include "citizens/jobs/job_priorities.h"
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/units/mover.h"
#include "platform/stats/stat.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "world/world.h"

using Bearings::Realm;

REFLECT(Farmer, Component) {
  FIELD(_walkSpeed);
  FIELD(_runSpeed);
  FIELD(_fleeSpeed);
  FIELD(_farmTime);
  FIELD(_forageTime);
  FIELD(_fleeRange);
  FIELD(_fleeRangeOutsideDominion);
  FIELD(_borderPadding);
  FIELD(_shelterAtFarmsWinter);
  FIELD(_canAttack);
  FIELD(_attackCooldown);
  FIELD(_attackDamage);
  FIELD(_attackRange);
  FIELD(_attackReadyRange);
  FIELD(_attackSuccessProbability);
  FIELD(_hitBox);
  FIELD(_startFarmingButtonHoldDuration);
  FIELD(farmSound);
  FIELD(forageSound);
  FIELD(attackSound);
  // The routine depends on these handlers: without them _attackState would stay at Readying, and a
  // step at a bush would wait for _isForaging without end.
  METHOD(OnAnimAttackReady);
  METHOD(OnAnimAttack);
  METHOD(OnAnimAttackFinished);
  METHOD(OnForageStart);
  METHOD(OnForageSound);
  METHOD(OnForageComplete);
}

REFLECT(FarmerData) { FIELD(despawnOnLoad); }

namespace {

int CurrentWorkBonus() { return Managers::Inst()->jobPriorities->currentWorkBonus; }

}  // namespace

void Farmer::OnCreate() {
  _character = GetComponent<Character>();
  _mover = GetComponent<Mover>();
  _animator = UnitAnimator(object());
  _enemyScanner = Scanner(object(), LayerMask::Of(Layers::Enemies), _fleeRange, 2.f, 6.f, true);
  behaviour = CreateBehaviour();
  // Last: a peer with authority enables the component now, and its enable hook needs all of the above.
  FollowAuthority();
}

void Farmer::OnEnable() {
  ResetAttackState();
  _isForaging = false;
  // The animator forgot its flags when the object was put away: one out of the pool sets "Winter" afresh.
  _lastWinterAnimSend = false;
  // Before he joins, so that the bush the realm gives him as he joins is his to keep.
  _currentJob = _queuedJob = nullptr;
  Realm().AddFarmer(this);
  _enlistment.Enlist(object(), Stat::Farmers, Enlistment::Appeal::Low);
  behaviour->Start({.resetIfStarted = true});
}

void Farmer::OnDisable() {
  if (Bearings::HasRealm()) Realm().RemoveFarmer(this);
  _enlistment.Discharge();
  behaviour->Stop(true);
  // Dropped after the routine has stopped, so that no section is still working at the bush when
  // its job is cancelled.
  DropForageJob();
  EndControl();
}

void Farmer::OnUpdate() {
  // The same posture serves against the cold and, for one who fights, the night.
  const bool isHuddled = Managers::Inst()->world->IsWinter() || (_canAttack && !Realm().isSafe());
  // The animator is told only when the posture changes, not on every update.
  if (std::exchange(_lastWinterAnimSend, isHuddled) != isHuddled) _animator.SetBool(kWinter, isHuddled);
  if (Realm().isSafe()) fleeToCampfire = false;
}

Farmer::State Farmer::state() const { return behaviour->latestGoto<State>(); }

// Fields and bushes

bool Farmer::hasFarmableField() const { return _farmland && _farmland->farmable; }

int Farmer::GetTaskCost(Ref<Farmland> field) const {
  const int distance = Mathf::RoundToInt(Bearings::Distance(*this, *field));
  // The farmer's own field is made cheaper, so that a slightly better one does not lure it away:
  // at distance 12, with priority 3 and a bonus of 2, its own field costs 7 and an equal one
  // elsewhere 9.
  return distance - field->GetJobPriority() - (field == _farmland ? CurrentWorkBonus() : 0);
}

void Farmer::AssignToFarm(Ref<Farmland> target) {
  _farmland = target;
  // The bush is given up before the trigger, so that the routine no longer finds a queued job when
  // it chooses again.
  DropForageJob();
  behaviour->TryTrigger();
}

bool Farmer::IsAvailable() const {
  // A queued bush does not make it unavailable; a job counts from the moment the farmer stands
  // there and _currentJob is set.
  return !_currentJob && !_farmland && state() != State::Fleeing && !_character->inert;
}

int Farmer::GetJobCost(Ref<Forageable> job, int) const {
  return CostOfReaching(*job) - (job == _queuedJob ? CurrentWorkBonus() : 0);
}

void Farmer::AssignJob(Ref<Forageable> job) {
  _queuedJob = job;
  behaviour->TryTrigger();
}

void Farmer::DropForageJob() {
  // The bush being worked at is the one to cancel; the queued one is cancelled only if work has
  // not begun.
  if (const Ref<Forageable> job = _currentJob ? _currentJob : _queuedJob) job->CancelWork(this);
  _queuedJob = _currentJob = nullptr;
}

void Farmer::OnForageSound() {
  if (forageSound) _playingForageSound = forageSound->Play(position());
}

void Farmer::OnForageComplete() {
  // This is what UntilUpright waits for before the farmer may walk off.
  _isForaging = false;
  const Ref<AudioEmitter> rustle = std::exchange(_playingForageSound, nullptr);
  if (rustle && rustle->isPlaying()) rustle->Stop();
}

// Fighting

void Farmer::TryAttackDamage() {
  Melee::Strike(object(), {.hitBox = _hitBox, .damage = _attackDamage, .hitsWildlife = false, .maxColliders = 4});
}

void Farmer::ResetAttackState() {
  // Back to None, without which ShouldAttack would go on answering yes. A farmer that cannot fight
  // leaves the animator's attack flags alone.
  _attackState = AttackState::None;
  if (!_canAttack) return;
  _animator->ResetTrigger(kAttack);
  _animator.SetBool(kAttacking, false);
}

void Farmer::OnAnimAttackReady() {
  // The states run None, Readying, Ready, Attacking, Finished. An event that comes in any other
  // state is ignored, so a late clip cannot revive a fight that has been reset.
  if (_attackState == AttackState::Readying) _attackState = AttackState::Ready;
}

void Farmer::OnAnimAttack() { Sounds::PlayAt(attackSound, *this); }

void Farmer::OnAnimAttackFinished() {
  if (_attackState == AttackState::Attacking) _attackState = AttackState::Finished;
}

// The boat

void Farmer::Embark(Ref<Boat> boat) {
  _isEmbarked = true;
  // Counted at once, so that the next farmer to ask whether there is room sees this one aboard.
  ++boat->numFarmers;
  Boarding::HopAboard(object(), boat);
  _embark.Send();
}

void Farmer::RecvEmbark() {
  Boarding::WhenBoatIsThere(this, [this](Ref<Boat> boat) { Embark(boat); });
}

// A monarch in its shape

void Farmer::UpdateActionState(int direction, bool startSprint, bool stopSprint, bool, bool) {
  // While a held key has it farming, the monarch's direction is ignored, or it would pull the
  // farmer away from the field.
  if (!ShouldFarm()) Steer(direction, startSprint, stopSprint, _walkSpeed, _runSpeed);
}

void Farmer::UpdatePayState(bool payKey, bool payKeyDown, bool) {
  // With a hold duration of 1 second, a release before 0.5 strikes if the cooldown is over, and a
  // release at 0.7 does nothing. From 1 second on the farmer farms until the key is let go, when
  // the last branch clears _shouldPlayerFarm.
  if (payKeyDown) {
    _downKeyPressed = true;
  } else if (payKey) {
    _startFarmingTimer += Time::deltaTime();
    if (_startFarmingTimer >= _startFarmingButtonHoldDuration) FarmForPlayer();
  } else if (_downKeyPressed && _nextAttackTime < Time::time() &&
             _startFarmingTimer < _startFarmingButtonHoldDuration / 2.f) {
    // A tap; the timer is cleared on the frame after.
    StrikeForPlayer();
    _downKeyPressed = false;
  } else {
    _downKeyPressed = _shouldPlayerFarm = false;
    _startFarmingTimer = 0.f;
  }
}

void Farmer::FarmForPlayer() {
  const Ref<Farmland> field = Realm().GetClosestFarmland(x());
  // With no field to be found the old assignment stays, and the monarch keeps control.
  if (!field) return;
  _farmland = field;
  _shouldPlayerFarm = true;
}

void Farmer::StrikeForPlayer() {
  _animator.Trigger(kAttack);
  // The damage falls with the key, not with the clip: OnAnimAttack only plays the sound.
  // _attackState is left alone, but the cooldown is the one the routine's own blows use.
  TryAttackDamage();
  _nextAttackTime = Time::time() + _attackCooldown;
}

// Saves and the peer

void Farmer::SetAnimation(int animCode) {
  if (animCode == kAttacking) _animator->ResetTrigger(kAttack);
  _animator.ApplyReceived(animCode);
}

SavedRecord Farmer::RetrieveData() { return FarmerData{DespawnOnLoad}; }

void Farmer::ApplyData(const SavedRecord& record) {
  if (record.As<FarmerData>().despawnOnLoad) DespawnAfterLoad();
}

// The three flags are read back in this same order; a change here needs the same change in
// DeserializeFromData.
void Farmer::GetSerializationData() { ByteBuffer::Write(_lastWinterAnimSend, _isForaging, _isEmbarked); }

void Farmer::DeserializeFromData() {
  bool isHuddled = false, isForaging = false, isEmbarked = false;
  ByteBuffer::ReadInto(isHuddled, isForaging, isEmbarked);
  _animator->SetBool(kWinter, isHuddled);
  _animator->SetBool(kForage, isForaging);
  if (isEmbarked) RecvEmbark();
}
