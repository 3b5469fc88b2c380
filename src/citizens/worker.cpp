/*
 * Sets a worker up and shuts him down, and keeps his work, tools, boat passage, hiding, saved
 * state and a monarch's commands in order. Work passes through two fields: AssignJob fills
 * _queuedWork and triggers the behaviour, which moves the job into _currentWork on arrival.
 * ResetWorkState undoes this and asks the realm to share the work out again. OnCreate must come
 * before OnEnable, which uses the components and the behaviour made there. A controlling monarch's
 * pay key leaves its wishes in _forceWork, _forceAttack and _queuedWork, for the behaviour and the
 * attack routine to act on.
 */
#include "citizens/worker.h"

#include "buildings/ship/boat.h"
#include "citizens/character.h"
#include "citizens/habits/bearings.h"
#include "citizens/habits/boarding.h"
#include "citizens/habits/sounds.h"
#include "citizens/jobs/job_priorities.h"
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/tags.h"
#include "common/units/fixed_transform.h"
#include "common/units/mover.h"
#include "enemies/pushable_pusher.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "net/network_big_boss.h"
#include "platform/stats/stat.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "soldiers/formation.h"
#include "soldiers/npc_shield_user.h"
#include "units/damageable.h"
#include "units/droppables/droppable_tool.h"

using Bearings::Realm;

REFLECT(Worker, Component) {
  FIELD(walkSpeed);
  FIELD(runSpeed);
  FIELD(workTime);
  FIELD(fleeRange);
  FIELD(fleeRangeOutsideDominion);
  FIELD(enemyScannerFrequency);
  FIELD(buildingSound);
  FIELD(toolSpotRange);
  FIELD(toolScanInterval);
  FIELD(toolsToPickup);
  FIELD(canAttack);
  FIELD(attackRange);
  FIELD(attackCooldown);
  FIELD(fleeDurationAfterAttack);
  FIELD(attackSuccessProbability);
  FIELD(attackDamage);
  FIELD(maxHitsPerAttack);
  FIELD(fleeIfMoreThanThisManyEnemies);
  FIELD(hitBox);
  FIELD(attackSound);
  FIELD(_pseudoTarget);
  FIELD(_startWorkButtonHoldDuration);
  FIELD(_maxWorkDistance);
  METHOD(OnAnimHammerHit);
  METHOD(OnAnimAttacking);
  METHOD(OnAttackFinished);
}

REFLECT(WorkerData) { FIELD(despawnOnLoad); }

void Worker::OnCreate() {
  _character = GetComponent<Character>();
  _mover = GetComponent<Mover>();
  _rigidbody = GetComponent<Rigidbody>();
  _damageable = GetComponent<Damageable>();
  _shieldUser = GetComponent<NpcShieldUser>();
  _pusher = GetComponent<PushablePusher>();
  _animator = UnitAnimator(object());
  if (_shieldUser) _shieldUser->OnShieldEnabled.Subscribe(this, &Worker::OnShieldEnabled);
  // ShouldFlee compares the enemy found by this scanner with both flee ranges, so the scan uses
  // the one that is wider by default, 10 against 5.
  _enemyScanner = Scanner(object(), LayerMask::Of(Layers::Enemies), fleeRangeOutsideDominion, enemyScannerFrequency,
                          6.f, canAttack);
  const Ref<FixedTransform> depth = GetComponent<FixedTransform>();
  _originalZ = depth->z + Random::Range(0.f, depth->randomOffsetRange);
  behaviour = CreateBehaviour();
  // Last: a peer with authority enables the component now, and its enable hook needs all of the above.
  FollowAuthority();
}

void Worker::OnEnable() {
  SetPushing(false);
  SetCurrentWork(nullptr);
  _queuedWork = nullptr;
  _isEmbarked = _forceWork = _forceAttack = false;
  _toolSearch.Reset();
  GetComponent<SpriteRenderer>()->setEnabled(true);
  RollWorkPosition();
  _mover->SetFacingMode(Mover::FacingMode::Ahead);
  _character->OnGrabbed.Subscribe(this, &Worker::HandleOnGrabbed);
  _enlistment.Enlist(object(), Stat::Workers, Enlistment::Appeal::Low);
  ResetAttackState();
  behaviour->Start({.resetIfStarted = true});
  if (canAttack) StartTask(AttackRoutine());
  // The realm comes last: a job handed over any earlier would be wiped by the clearing of
  // _queuedWork above, or would reach a behaviour not yet started.
  Realm().AddWorker(this);
}

void Worker::OnDisable() {
  if (currentFormation) currentFormation->UnregisterUnit(this);
  _character->OnGrabbed.UnsubscribeAll(this);
  behaviour->Stop();
  StopAllTasks();
  // ResetWorkState calls on the realm as well, so both steps are skipped when there is none.
  if (Bearings::HasRealm()) {
    // He leaves the roster first, so that his work goes to somebody else.
    Realm().RemoveWorker(this);
    ResetWorkState(false);
  }
  _enlistment.Discharge();
  EndControl();
}

// Work

Worker::State Worker::state() const { return behaviour->latestGoto<State>(); }

// A worker with only a queued job still counts as available, so he can be given a different one on
// the way.
bool Worker::IsAvailable() const { return !_currentWork && state() != State::Flee && !_character->inert; }

// The bonus favours the job he is already heading for. With a bonus of 5, a queued site that costs
// 12 to reach counts as 7 and undercuts a new one at 9.
int Worker::GetJobCost(Ref<Workable> job, int) const {
  return CostOfReaching(*job) - (job == _queuedWork ? Managers::Inst()->jobPriorities->currentWorkBonus : 0);
}

void Worker::AssignJob(Ref<Workable> job) {
  _queuedWork = job;
  behaviour->TryTrigger();
}

// Changes of _currentWork go through here, so that the protection from trolls and ogres ends with
// the off-ground job. Passing null lifts it too.
void Worker::SetCurrentWork(Ref<Workable> work) {
  _currentWork = work;
  constexpr DamageSource fromTheGround = DamageSource::Troll | DamageSource::Ogre;
  if (isWorkingOffGround()) {
    _damageable->DisableDamagedBy(fromTheGround);
  } else {
    _damageable->EnableDamagedBy(fromTheGround);
  }
}

void Worker::ResetWorkState(bool keepWork) {
  _animator.ResetTriggers({kHammer, kPush});
  _animator.Trigger(kDone);
  setZ(_originalZ);
  // A current job either goes back into the queue or empties it. Without a current job the queue
  // stays as it was, whatever keepWork says. The queue is settled before ReassignWork, so that a
  // kept job already earns its bonus in GetJobCost.
  if (const Ref<Workable> work = _currentWork) {
    work->CancelWork(this);
    _queuedWork = keepWork ? work : nullptr;
  }
  SetCurrentWork(nullptr);
  Realm().ReassignWork();
}

void Worker::RollWorkPosition() { workPositionOffset = Random::Value() * 2.f - 1.f; }

void Worker::PlayWorkAnimation(WorkAnimation animation) {
  // ResetWorkState sets kDone even when no work animation is running, and a leftover one could end
  // the new animation at once.
  _animator->ResetTrigger(kDone);
  switch (animation) {
    case WorkAnimation::Cut: return _animator.Trigger(_shieldUser ? kChopTree : kHammer);
    case WorkAnimation::Push: return _animator.Trigger(kPush);
    case WorkAnimation::Hammer: return _animator.Trigger(kHammer);
    case WorkAnimation::None: return;
  }
}

void Worker::OnAnimHammerHit() {
  const bool siteHasSound = _currentWork && _currentWork->jobSoundOverride;
  Sounds::PlayAt(siteHasSound ? _currentWork->jobSoundOverride : buildingSound, *this);
}

void Worker::HandleOnGrabbed() {
  if (_currentWork) _currentWork->FinishJob(this);
}

void Worker::SetHideStatus(bool hidden) {
  // This flag doubles as the saved hidden state: GetSerializationData writes it and
  // DeserializeFromData hands it back to this method.
  _character->overriden = hidden;
  GetComponent<SpriteRenderer>()->setEnabled(!hidden);
  if (_shieldUser) _shieldUser->SetShieldHideStatus(hidden);
  _hideStatus.Send(hidden);
}

// Shields and axes

bool Worker::hasShield() const { return _shieldUser && _shieldUser->HasShield(); }

// Callers pass this on as a function, not as a finished value, because OnShieldEnabled can rewrite
// toolsToPickup in the meantime.
ToolSearch::Wish Worker::ToolWish() const { return {toolsToPickup, toolSpotRange, _enemyScanner.range}; }

bool Worker::ShouldPickupTool() {
  if (!_shieldUser || isWorkingOffGround()) return false;
  return _toolSearch.Poll(object(), toolScanInterval, [this] { return ToolWish(); });
}

void Worker::OnShieldEnabled(bool enabled) {
  toolsToPickup = {Tags::BerserkerTool};
  if (!enabled) toolsToPickup.insert(toolsToPickup.begin(), Tags::NpcShield);
}

void Worker::OnTriggerStay(Ref<Collider> other) {
  if (!_shieldUser || !isActiveAndEnabled() || _character->grabbed()) return;
  const Ref<DroppableTool> tool = ToolSearch::ToolAt(other);
  // The shield user has first claim on the tool; only what it turns down is tried as a berserker
  // tool.
  if (tool && !_shieldUser->TryPickUpShield(tool)) TryPickupBerserkerTool(tool);
}

bool Worker::TryPickupBerserkerTool(Ref<DroppableTool> tool) {
  if (!tool->CompareTag(Tags::BerserkerTool)) return false;
  _character->TakeUp(tool, TakeController());
  return true;
}

// The boat

void Worker::Embark(Ref<Boat> boat) {
  _isEmbarked = true;
  BoardWorker(boat);
  Boarding::HopAboard(object(), boat);
  SetCurrentWork(nullptr);
  _animator->Play(kStand);
  _embark.Send();
}

void Worker::BoardWorker(Ref<Boat> boat) { boat->numWorkers.push_back(hasShield() ? Boarding::kCarriesShield : 0); }

void Worker::RecvEmbark() {
  Boarding::WhenBoatIsThere(this, [this](Ref<Boat> boat) { Embark(boat); });
}

// A monarch in his shape

void Worker::UpdateActionState(int direction, bool startSprint, bool stopSprint, bool, bool) {
  // Steering is ignored during forced work, as it would pull him away from the site.
  if (!_forceWork) Steer(direction, startSprint, stopSprint, walkSpeed, runSpeed);
}

// Tells a tap from a hold by the time gathered while the key is down. With a hold duration of 1
// second, letting go after 0.3 strikes, letting go after 0.7 does nothing, and reaching 1.0 starts
// forced work. Letting go also clears _forceWork, which gives the steering back to the monarch.
void Worker::UpdatePayState(bool payKey, bool payKeyDown, bool) {
  if (payKeyDown) {
    _payKeyPressed = true;
  } else if (payKey) {
    _payButtonTimer += Time::deltaTime();
    if (_payButtonTimer >= _startWorkButtonHoldDuration && !_forceWork) ForceNearbyWork();
  } else if (_payKeyPressed && _payButtonTimer < _startWorkButtonHoldDuration / 2.f) {
    // A tap; the timer is cleared on the frame after.
    _forceAttack = canAttack;
    _payKeyPressed = _forceWork = false;
  } else {
    _payKeyPressed = _forceWork = false;
    _payButtonTimer = 0.f;
  }
}

void Worker::ForceNearbyWork() {
  // The loop runs to the end, so among several sites in reach the last one in the list is queued.
  // _forceWork is set even when none is in reach; the Work section then finds no queued job and
  // clears the flag again.
  for (const Ref<Workable>& work : Realm().GetTotalWork()) {
    if (work && Bearings::Distance(*this, *work) <= _maxWorkDistance) _queuedWork = work;
  }
  _forceWork = true;
}

// Saves and the peer

void Worker::SetAnimation(int animCode) {
  if (NetworkBigBoss::HasWorldAuth()) return;
  _animator.ResetTriggers({kDone, kHammer, kPush});
  _animator.ApplyReceived(animCode);
  // The received code has left the attacking flag off, so a pending swing must not start either.
  if (animCode == kAttacking && !_animator->GetBool(kAttacking)) _animator->ResetTrigger(kAttack);
}

SavedRecord Worker::RetrieveData() { return WorkerData{DespawnOnLoad}; }

void Worker::ApplyData(const SavedRecord& record) {
  if (record.As<WorkerData>().despawnOnLoad) DespawnAfterLoad();
}

// DeserializeFromData reads these two values back in the same order, so a change here needs the
// same change there.
void Worker::GetSerializationData() { ByteBuffer::Write(_isEmbarked, _character->overriden); }

void Worker::DeserializeFromData() {
  bool isEmbarked = false, isHidden = false;
  ByteBuffer::ReadInto(isEmbarked, isHidden);
  if (isEmbarked) RecvEmbark();
  SetHideStatus(isHidden);
}
