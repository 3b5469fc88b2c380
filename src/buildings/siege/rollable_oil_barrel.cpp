/*
 * Moves a barrel from the workshop to its catapult by the work of citizens. OnUpdate drives it: it
 * finds a workshop if none is set, offers the barrel as work, rolls it, and hands over to Deliver
 * once the catapult is reached and stands still. Deliver starts a short loading task, which queues
 * the barrel with the catapult and despawns it. The _delivered flag holds OnUpdate back during
 * that time.
 */
#include "buildings/siege/rollable_oil_barrel.h"

#include "buildings/siege/catapult.h"
#include "buildings/siege/payable_workshop.h"
#include "buildings/siege/payable_workshop_barrel.h"
#include "citizens/habits/sounds.h"
#include "citizens/jobs/job_priorities.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"

REFLECT(RollableOilBarrel, Workable) {
  FIELD(targetCatapultDistance);
  FIELD(perWorkerRollSpeed);
  FIELD(perWorkerCaughtUpSpeed);
  FIELD(findNewWorkshopCooldown);
  FIELD(barrelLoadedSound);
  FIELD(barrelRollSound);
  FIELD(side);
}

REFLECT(RollableOilBarrelData) {
  FIELD(side);
  FIELD(delivered);
}

namespace {

constexpr float kLoadingSeconds = 1.f;

Dominion& Realm() { return *Managers::Inst()->dominion; }

}  // namespace

void RollableOilBarrel::OnCreate() {
  _rigidbody = GetComponent<Rigidbody>();
  _cachedCollider = GetComponentInChildren<CircleCollider>(true);
}

void RollableOilBarrel::OnEnable() {
  // A barrel from the pool may still carry the flag of its last delivery, and would then never
  // roll.
  _delivered = false;
  Realm().AddWork(this);
}

void RollableOilBarrel::AssignBarrel() {
  if (_data) {
    // A saved side other than left is taken as right.
    side = _data->side == Side::Left ? Side::Left : Side::Right;
    _delivered = _data->delivered;
  } else {
    side = Realm().campfirePosition < x() ? Side::Right : Side::Left;
    _delivered = false;
  }
  const Ref<PayableWorkshop> workshop = PayableWorkshop::Find(side);
  // Without a workshop _parentWorkshop stays empty, so OnUpdate tries again after the cooldown.
  if (!workshop) return;
  targetCatapult = workshop->catapult();
  _parentWorkshop = workshop->barrelCounterpart;
  if (_parentWorkshop) _parentWorkshop->AddActiveBarrel(this);
}

void RollableOilBarrel::SetSideAndTarget(Side newSide, Ref<Catapult> catapult,
                                         Ref<PayableWorkshopBarrel> parentWorkshop) {
  side = newSide;
  targetCatapult = catapult;
  _parentWorkshop = parentWorkshop;
}

bool RollableOilBarrel::ReachedCatapult() const {
  return targetCatapult && std::abs(x() - targetCatapult->x()) < targetCatapultDistance;
}

int RollableOilBarrel::GetJobPriority() const { return Managers::Inst()->jobPriorities->rollableOilBarrelPrio; }

bool RollableOilBarrel::OnJobFinish(Ref<Worker>) {
  // The barrel leaves the work list here; OnUpdate puts it back when nobody is pushing and it is
  // still undelivered.
  Realm().RemoveWork(this);
  return true;
}

void RollableOilBarrel::OnUpdate() {
  // Barrels sold by the annex already have their parent; this search serves those that came
  // without one, such as restored ones.
  if (!_parentWorkshop && Time::time() >= _findNextWorkshopTime) {
    AssignBarrel();
    _findNextWorkshopTime = Time::time() + findNewWorkshopCooldown;
  }
  if (!targetCatapult || _delivered || !NetworkBigBoss::HasWorldAuth()) return;
  // A catapult on the move is not loaded. Until it stops, the barrel rolls along beside it.
  if (ReachedCatapult() && !targetCatapult->IsMoving()) return Deliver();
  if (_currentActors.empty() && !Realm().CheckWork(this)) Realm().AddWork(this);
  Roll();
}

void RollableOilBarrel::Roll() {
  // One that has caught up with a catapult on the move keeps pace with it.
  const float perWorker = ReachedCatapult() && targetCatapult->IsMoving()
                              ? std::min(perWorkerCaughtUpSpeed, std::abs(targetCatapult->speed))
                              : perWorkerRollSpeed;
  // The speed grows with the number of workers: two at 0.4 each push it at 0.8 towards the
  // catapult, and with none it is 0, which also stops the sound.
  const float velocity = Mathf::Sign(targetCatapult->x() - x()) * perWorker * static_cast<float>(_currentActors.size());
  _rigidbody->setVelocity({velocity, 0.f});
  if (velocity != 0.f) {
    // Played again each frame, the sound would start over; and where no second one may play, the handle of the one
    // that plays would be lost, and it could not be stopped.
    const bool playing = _playingEmitter && _playingEmitter->isPlaying();
    if (barrelRollSound && !playing) _playingEmitter = barrelRollSound->Play(position());
  } else {
    StopRollingSound();
  }
}

void RollableOilBarrel::Deliver() {
  // Set before anything else, so the next OnUpdate neither delivers again nor offers the barrel as
  // work.
  _delivered = true;
  Realm().RemoveWork(this);
  // Comes after RemoveWork, so the freed workers are not sent back to this barrel.
  Realm().ReassignWork();
  StartTask(LoadIntoCatapult());
  StopRollingSound();
}

void RollableOilBarrel::StopRollingSound() {
  // The handle is emptied as the sound is stopped, so a second call does nothing.
  if (_playingEmitter) std::exchange(_playingEmitter, nullptr)->Stop();
}

Task RollableOilBarrel::LoadIntoCatapult() {
  float waited = 0.f;
  while (waited < kLoadingSeconds) {
    co_yield Task::NextFrame();
    waited += Time::deltaTime();
  }
  // A catapult lost in the meantime leaves the barrel to wait for the next one.
  if (!targetCatapult) {
    // With the flag cleared OnUpdate takes over again, once SetSideAndTarget has supplied a new
    // catapult.
    _delivered = false;
    co_return;
  }
  targetCatapult->QueueOilBarrel();
  if (_parentWorkshop) _parentWorkshop->OnBarrelComplete(this);
  Sounds::PlayAt(barrelLoadedSound, *this);
  // Comes last, as the steps above still use the barrel and its position.
  Pool::Despawn(object(), true);
}

void RollableOilBarrel::OnPositionUpdated(float diff) {
  // A radius of 0 would divide by zero below.
  if (!_cachedCollider || _cachedCollider->radius() <= 0.f) return;
  // The distance rolled becomes a share of the circumference: with radius 0.5 and a step of 0.785,
  // about a quarter of 3.14, the turn is -90 degrees. A mirrored barrel turns the other way, as
  // its scale flips the rotation.
  const float turn = -360.f * diff / (2.f * Mathf::PI * _cachedCollider->radius()) * Mathf::Sign(localScale().x);
  // Just the collider's object turns; the barrel's root keeps its rotation.
  _cachedCollider->object()->setLocalRotation(_cachedCollider->object()->localRotation() + turn);
}

// Saved as undelivered even during loading, because the loading task is not saved and a restored
// barrel has to go through it again.
SavedRecord RollableOilBarrel::RetrieveData() { return RollableOilBarrelData{side, false}; }

// The record is just kept here; AssignBarrel applies it later, from OnUpdate.
void RollableOilBarrel::ApplyData(const SavedRecord& record) { _data = record.As<RollableOilBarrelData>(); }
