/*
 * Runs the tower as a place of work and keeps its peer informed, while the shooting itself lives
 * in the behaviour file. The worker arrives through OnJobStart and leaves through OnJobCancel, the
 * archer through the events of the guard slot; the two references they set decide who takes part
 * in a shot. The machine with world authority sends changes once the client has caught up, and the
 * Recv methods replay them as figures, sounds and facings, doing nothing where authority is held.
 */
#include "buildings/siege/oil_fire_archer_tower.h"

#include "buildings/siege/oil_flask.h"
#include "citizens/jobs/job_priorities.h"
#include "citizens/worker.h"
#include "common/scene/managers.h"
#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "net/crpc_header.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "services/audio/audio_emitter.h"
#include "soldiers/archer.h"
#include "soldiers/guard_slot.h"
#include "units/projectiles/arrow.h"

REFLECT(OilFireArcherTower, Workable) {
  FIELD(_useOccupyTowerDistance);
  FIELD(_attackRange);
  FIELD(_fireArrow);
  FIELD(_maxForce);
  FIELD(_maxLead);
  FIELD(_launchAngle);
  FIELD(_archerLeadVelocityFactor);
  FIELD(_workerLeadVelocityFactor);
  FIELD(_oilFlask);
  FIELD(_workerClimbTowerSound);
  FIELD(_throwOilSound);
  FIELD(_fireArrowSound);
  FIELD(_fakeWorker);
  FIELD(_fakeArcher);
  METHOD(OnAnimThrowFlask);
  METHOD(OnAnimShootArrow);
  METHOD(OnAnimIdleStart);
}

ENUM_NAMES(OilFireArcherTower::State, Idle, Shoot);

namespace {

constexpr float kScansPerSecond = 2.f;
constexpr float kScanHeight = 6.f;

Dominion& Realm() { return *Managers::Inst()->dominion; }

bool ShouldSend() { return NetworkBigBoss::HasWorldAuth() && NetworkBigBoss::HasClientCaughtUp(); }

}  // namespace

void OilFireArcherTower::OnCreate() {
  FollowAuthority();
  _animator = GetComponent<Animator>();
  _animSync = GetComponent<AnimationSync>();
  _enemyScanner = Scanner(object(), LayerMask::Of("Enemies"), _attackRange, kScansPerSecond, kScanHeight, true);
  // The range behind equals the range ahead, so enemies on both sides of the tower are seen.
  _enemyScanner.rangeBehind = _attackRange;
  // The slot sits on the archer's figure, not on the tower; without it no archer is ever noted as
  // present.
  _fakeArcherGuardSlot = _fakeArcher ? _fakeArcher->GetComponent<GuardSlot>() : nullptr;
  if (_fakeArcherGuardSlot) {
    _fakeArcherGuardSlot->OnArcherEnter.Subscribe(this, &OilFireArcherTower::OnArcherEnter);
    _fakeArcherGuardSlot->OnArcherLeave.Subscribe(this, &OilFireArcherTower::OnArcherLeave);
  }
  CreateBehaviour();
}

void OilFireArcherTower::OnStart() { Realm().AddWork(this); }

void OilFireArcherTower::OnEnable() {
  if (_behaviour) _behaviour->Start();
}

void OilFireArcherTower::OnDisable() {
  // When the behaviour's own step causes the disabling, it is not stopped from inside itself.
  if (_behaviour && !Routine::In(_behaviour)) _behaviour->Stop();
}

void OilFireArcherTower::OnDestroy() {
  if (_fakeArcherGuardSlot) {
    _fakeArcherGuardSlot->OnArcherEnter.UnsubscribeAll(this);
    _fakeArcherGuardSlot->OnArcherLeave.UnsubscribeAll(this);
  }
  // At shutdown the managers may be gone before the tower, and Realm() dereferences them
  // unchecked.
  if (Managers::InstExists() && Managers::Inst()->dominion) Realm().RemoveWork(this);
  DeregisterWithNetworkBoss();
}

bool OilFireArcherTower::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  // A header that is still current means the calls already hold their indices, so a second
  // registration is refused.
  if (parentHeaderRef && parentHeaderRef->isCurrent()) {
    Log::Error(this, "Attempted to re-register already registered RPC component 'OilFireArcher'!");
    return false;
  }
  return IRPCable::BeginRegisteringRPCs(headerRef);
}

// As a place of work

bool OilFireArcherTower::JobAvailable() const {
  if (!_useOccupyTowerDistance) return true;
  const Dominion& realm = Realm();
  const float campfire = realm.campfirePosition;
  const float border = realm.GetBorderSide(realm.GetBorderSideForPosition(x()), true);
  // Distances are taken from the campfire, so both sides work alike. With the campfire at 0, the
  // border at 50 and an occupy distance of 10, a tower at 45 is open for work (45 > 40) and one at
  // 30 is not.
  return std::abs(x() - campfire) > std::abs(border - campfire) - realm.occupyTowerDistance;
}

int OilFireArcherTower::GetJobPriority() const { return Managers::Inst()->jobPriorities->towerPrio; }

void OilFireArcherTower::OnJobStart(Ref<Worker> worker) {
  _worker = worker;
  worker->SetHideStatus(true);
  ShowFakeWorker(true);
  // Read before the flag is set below, since the peer must learn whether the sound had been played
  // before this call. The flag keeps a repeated start silent until OnJobCancel clears it.
  const bool alreadyPlayed = _workerClimbTowerSoundPlayed;
  if (!alreadyPlayed) PlayAt(_workerClimbTowerSound);
  if (ShouldSend()) _workerClimbTowerIndex.Send(alreadyPlayed);
  _workerClimbTowerSoundPlayed = true;
}

void OilFireArcherTower::OnJobCancel(Ref<Worker> worker) {
  // A second cancel finds no worker and ends here, so the peer is not told twice.
  if (!_worker) return;
  ShowFakeWorker(false);
  _worker = nullptr;
  // The worker passed in may be null, while the tower's own state has been cleared either way.
  if (worker) worker->SetHideStatus(false);
  _workerClimbTowerSoundPlayed = false;
  if (ShouldSend()) _workerLeaveTowerIndex.Send();
}

void OilFireArcherTower::ShowFakeWorker(bool shown) {
  // Just the renderer is switched. The figure itself stays in place, because GetWorkHeight and
  // GetJobOffset read its position even while nobody is up there.
  if (const Ref<SpriteRenderer> figure = _fakeWorker ? _fakeWorker->GetComponent<SpriteRenderer>() : nullptr) {
    figure->setEnabled(shown);
  }
}

// The peer

void OilFireArcherTower::RecvWorkerClimb(bool soundAlreadyPlayed) {
  if (NetworkBigBoss::HasWorldAuth()) return;
  ShowFakeWorker(true);
  if (!soundAlreadyPlayed) PlayAt(_workerClimbTowerSound);
}

void OilFireArcherTower::RecvWorkerLeave() {
  if (!NetworkBigBoss::HasWorldAuth()) ShowFakeWorker(false);
}

void OilFireArcherTower::RecvWorkerThrowsFlask() {
  if (!NetworkBigBoss::HasWorldAuth()) PlayAt(_throwOilSound);
}

void OilFireArcherTower::RecvArcherShootsArrow() {
  if (!NetworkBigBoss::HasWorldAuth()) PlayAt(_fireArrowSound);
}

void OilFireArcherTower::RecvFacingDirections(int archerFacing, int workerFacing) {
  if (NetworkBigBoss::HasWorldAuth()) return;
  // The received values are reduced to -1 or 1, as they become the scale of the figures: a 0 would
  // flatten them, and counts as 1.
  _archerFacingDirection = archerFacing < 0 ? -1 : 1;
  _workerFacingDirection = workerFacing < 0 ? -1 : 1;
  if (_fakeArcher) _fakeArcher->setLocalScaleX(static_cast<float>(_archerFacingDirection));
  if (_fakeWorker) _fakeWorker->setLocalScaleX(static_cast<float>(_workerFacingDirection));
}

void OilFireArcherTower::GetSerializationData() { ByteBuffer::Write(WorkerPresent()); }

void OilFireArcherTower::DeserializeFromData() {
  // Reads the one bool that GetSerializationData writes, and the two must stay in step. A false
  // leaves the figure as it is.
  if (ByteBuffer::ReadBool()) ShowFakeWorker(true);
}
