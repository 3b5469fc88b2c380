/*
 * Runs the shooting as a routine of two states: Idle waits for a target and turns the figures,
 * Shoot triggers the animation and follows its beats. The beats come in as flags set by the OnAnim
 * methods, which the routine polls. The flask goes before the arrow, because BestShot stores the
 * flask's aim in _lastTargetPosition and the arrow is then sent to the same spot. Facings, sounds
 * and launches are passed on to the peer once it has caught up.
 */
#include "buildings/siege/oil_fire_archer_tower.h"
#include "buildings/siege/oil_flask.h"
#include "citizens/worker.h"
#include "common/scene/pool.h"
#include "common/units/util.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "net/network_big_boss.h"
#include "routine/routine.h"
#include "services/audio/audio_emitter.h"
#include "soldiers/archer.h"
#include "units/damageable.h"
#include "units/projectiles/arrow.h"

namespace {

constexpr int kShoot = Animator::StringToHash("Shoot");
// A unit throws or shoots from its hand, ahead of it and above its feet.
constexpr Vector2 kHand{0.15f, 0.4f};
// Nearer than this, a target is not led.
constexpr float kLeadDistance = 2.f;

bool ShouldSend() { return NetworkBigBoss::HasWorldAuth() && NetworkBigBoss::HasClientCaughtUp(); }

float GravityOf(Ref<Component> projectile) {
  const Ref<Rigidbody> body = projectile ? projectile->GetComponent<Rigidbody>() : nullptr;
  // Turned positive for the ballistic helpers: a gravity of -9.81 and a scale of 1 give 9.81. A
  // projectile without a body counts as scale 1.
  return -((body ? body->gravityScale : 1.f) * Physics::gravity().y);
}

}  // namespace

struct OilFireArcherTower::Behaviour : Routine::StateObject<OilFireArcherTower> {
  static void Declare(Routine::Declaration<Behaviour> routine) {
    routine.Logged().Section<&Behaviour::Idle>(State::Idle).Section<&Behaviour::Shoot>(State::Shoot);
  }

  Routine::Steps Idle() {
    self->_shouldIdle = false;
    while (!self->ShouldShootEnemy()) co_yield Wait::ForUpdate;
    const Vector2 target(self->_shootingTarget->position());
    self->UpdateDirection(self->_fakeArcher, target, self->_archerFacingDirection);
    self->UpdateDirection(self->_fakeWorker, target, self->_workerFacingDirection);
    co_yield Routine::Goto(State::Shoot);
  }

  Routine::Steps Shoot() {
    // The target is chosen anew, since the one found in Idle may have died or moved out of reach.
    if (!self->ShouldShootEnemy()) co_yield Routine::Goto(State::Idle);
    self->_animator->SetTrigger(kShoot);
    if (self->_animSync) self->_animSync->SendAnimation(kShoot);
    co_yield Wait::ForUpdate;
    // ThrowFlask clears this flag, but it does not run when no worker is present. A beat left over
    // from such a round would end the wait below at once, before the animation gets there.
    self->_shouldReleaseFlask = false;

    co_yield Wait::Until().True([this] { return self->_shouldReleaseFlask; });
    // The target may have gone between two beats.
    if (self->WorkerPresent() && self->_shootingTarget) self->ThrowFlask(self->_shootingTarget);

    co_yield Wait::Until().True([this] { return self->_shouldReleaseArrow; });
    if (self->BothUnitsPresent() && self->_hasThrownFlask) {
      // With both aboard, the arrow follows the flask: no target and no lead make BestShot reuse
      // the flask's aim, so a target that has moved on since does not draw the arrow away from the
      // oil.
      self->ShootArrow(nullptr, false);
    } else if (self->ArcherPresent() && self->_shootingTarget) {
      // An archer on his own has no oil to light, so he aims at the enemy and leads it.
      self->ShootArrow(self->_shootingTarget, true);
    }

    co_yield Wait::Until().True([this] { return self->_shouldIdle; });
    co_yield Routine::Goto(State::Idle);
  }
};

void OilFireArcherTower::CreateBehaviour() {
  _behaviour = Skein::Create<Behaviour>(this, {.startNow = NetworkBigBoss::HasWorldAuth()});
}

// Choosing

bool OilFireArcherTower::ShouldShootEnemy() {
  // Cleared first, so that a scan without a result does not leave the old target in place.
  _shootingTarget = nullptr;
  Ref<Damageable> best;
  for (const Ref<SceneObject>& seen : _enemyScanner.GetAll()) {
    // Reach is tested before the components are looked up, and a target that cannot be hit never
    // enters the comparison.
    if (!seen || seen->CompareTag("EnemySpawn") || seen->CompareTag("Unspittable") || !CanReach(seen)) continue;
    const Ref<Damageable> candidate = seen->GetComponent<Damageable>();
    if (!candidate || !candidate->enabled() || !candidate->IsDamagedBy(DamageSource::Arrow)) continue;
    if (!best) {
      if (candidate->hitPoints() > 0 || candidate->alwaysAttackable) best = candidate;
    } else if (best->isLowPriority) {
      best = candidate;
    } else if (!candidate->isLowPriority && candidate->hitPoints() > best->hitPoints()) {
      // Among targets of normal priority the most hit points win, and a tie keeps the earlier one:
      // 3, 5, 5 yields the first 5.
      best = candidate;
    }
  }
  if (best) _shootingTarget = best->object();
  return bool(_shootingTarget);
}

bool OilFireArcherTower::CanReach(Ref<SceneObject> target) const {
  // Reach is judged by the worker's throw, with the flask's gravity and lead, even when the archer
  // is alone.
  return Util::PredictedTargetInRange(object(), target, _maxForce, _workerLeadVelocityFactor, _maxLead,
                                      GravityOf(_oilFlask), _launchAngle);
}

void OilFireArcherTower::UpdateDirection(Ref<SceneObject> figure, Vector2 target, int& facing) {
  if (!figure) return;
  const int towards = target.x - figure->x() < 0.f ? -1 : 1;
  // The scale is local, so the tower's own mirroring is multiplied in: on a tower of scale -1, a
  // target to the right gives a facing of -1, which the tower's scale turns back to the right.
  facing = towards * (localScale().x < 0.f ? -1 : 1);
  figure->setLocalScaleX(static_cast<float>(facing));
  // The facing parameter refers to one of the two fields sent here, so it has to be written before
  // this call.
  if (ShouldSend()) _sendFacingDirectionsIndex.Send(_archerFacingDirection, _workerFacingDirection);
}

// Throwing and shooting

Vector2 OilFireArcherTower::LaunchPoint(Ref<SceneObject> unit, int facing) {
  return {unit->x() + static_cast<float>(facing) * kHand.x, unit->y() + kHand.y};
}

Vector2 OilFireArcherTower::BestShot(Ref<SceneObject> target, Vector2 launchPoint, bool lead, float leadFactor,
                                     float gravity) {
  if (!lead || !target) return Util::GetProjectileForce(launchPoint, _lastTargetPosition, _launchAngle, gravity);
  const Ref<Collider> shape = target->GetComponent<Collider>();
  // A target without a collider is treated as a box of no size at its position.
  const Rect bounds = shape ? shape->bounds() : Rect::MinMax(Vector2(target->position()), Vector2(target->position()));
  // The aim is the middle of the lower edge, at the target's feet.
  Vector2 aim{bounds.center().x, bounds.min().y};
  // This first solution assumes a target at rest; its horizontal speed serves to estimate the
  // flight time.
  const Vector2 first = Util::GetProjectileForce(launchPoint, aim, _launchAngle, gravity);
  const float distance = std::abs(aim.x - launchPoint.x);
  const Ref<Rigidbody> mover = target->GetComponent<Rigidbody>();
  if (distance > kLeadDistance && mover && first.x != 0.f) {
    const float drift = mover->velocity().x;
    // Flight time, drift and factor give the lead. At distance 6, with first.x 5, drift -2 and
    // factor 1.5, it is 6 / 5 * 2 * 1.5 = 3.6 to the left, under a cap of 5. The absolute value
    // drops the sign of first.x, so the drift alone decides the direction.
    aim.x += std::min(_maxLead, std::abs(distance / first.x * drift * leadFactor)) * Mathf::Sign(drift);
    // A target coming at the tower is not led past the thrower's own feet: the shot would fall behind him.
    const float side = Mathf::Sign(bounds.center().x - launchPoint.x);
    // With the hand at 0 and the target at 3, a lead of 3.6 to the left would aim at -0.6, so the
    // aim goes back to 3.
    if (Mathf::Sign(aim.x - launchPoint.x) != side) aim.x = bounds.center().x;
  }
  // The distance is the one measured before the lead. A target 9.5 away with a range of 8 is aimed
  // at 8 from the hand, on its own side.
  if (distance > _attackRange) aim.x = launchPoint.x + Mathf::Sign(bounds.center().x - launchPoint.x) * _attackRange;
  // Stored after all corrections, so a later shot without lead gets the final spot. That shot
  // still computes its own force, as its hand and gravity differ.
  _lastTargetPosition = aim;
  return Util::GetProjectileForce(launchPoint, aim, _launchAngle, gravity);
}

void OilFireArcherTower::ThrowFlask(Ref<SceneObject> target) {
  UpdateDirection(_fakeWorker, Vector2(target->position()), _workerFacingDirection);
  // Needs a worker in the tower, which the routine checks before it calls. The hand is that of the
  // hidden worker, not of the figure.
  const Vector2 hand = LaunchPoint(_worker->object(), _workerFacingDirection);
  const Vector2 velocity = BestShot(target, hand, true, _workerLeadVelocityFactor, GravityOf(_oilFlask));
  // The beat is used up even if the pool yields no flask.
  _shouldReleaseFlask = false;
  const Ref<OilFlask> flask = Pool::Spawn(_oilFlask, Vector3(hand, 0.f));
  if (!flask) return;
  _thrownFlask = flask;
  _hasThrownFlask = true;
  flask->Launch(velocity, object());
  PlayAt(_throwOilSound);
  if (!ShouldSend()) return;
  _workerThrowsFlaskIndex.Send();
  if (const Ref<NetworkSoftSimulator> softSim = flask->GetComponent<NetworkSoftSimulator>()) {
    // Sent after Launch, so the spin that is read here is the one the flask flies with.
    softSim->SendLaunch(velocity, flask->rigidbody()->angularVelocity());
  }
}

void OilFireArcherTower::ShootArrow(Ref<SceneObject> target, bool lead) {
  // Without a target the archer turns towards the spot of the last led shot.
  const Vector2 aimAt = target ? Vector2(target->position()) : _lastTargetPosition;
  UpdateDirection(_fakeArcher, aimAt, _archerFacingDirection);
  const Vector2 hand = LaunchPoint(_archer->object(), _archerFacingDirection);
  const Vector2 velocity = BestShot(target, hand, lead, _archerLeadVelocityFactor, GravityOf(_fireArrow));
  _shouldReleaseArrow = false;
  const Ref<Arrow> arrow = Pool::Spawn(_fireArrow, Vector3(hand, 0.f));
  if (!arrow) return;
  // The arrow is given the tower's object as its archer, not the unit standing in it.
  arrow->archer = object();
  const Ref<Rigidbody> body = arrow->GetComponent<Rigidbody>();
  body->AddImpulse(velocity);
  PlayAt(_fireArrowSound);
  if (!ShouldSend()) return;
  _archerShootsArrowIndex.Send();
  if (const Ref<NetworkSoftSimulator> softSim = arrow->GetComponent<NetworkSoftSimulator>()) {
    softSim->SendLaunch(velocity, body->angularVelocity());
  }
}

void OilFireArcherTower::PlayAt(Ref<AudioEmitter> sound) const {
  if (sound) sound->Play(position());
}
