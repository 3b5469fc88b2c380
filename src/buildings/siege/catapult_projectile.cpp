/*
 * Loads the spoon, keeps the store of oil barrels in step with its picture and the peer, and
 * throws on the beats of the firing animation. CreateProjectile fills the spoon on entering Ready,
 * taking oil before boulders, and UnloadProjectile empties it when the catapult has to move. The
 * release step gets its velocity from AimedForce and lets the projectile go, and the last step
 * picks the next state. queuedOilBarrels leaves out the barrel in the spoon, which
 * currentLaunchableIsOil marks.
 */
#include "buildings/siege/catapult.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/util.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "net/network_big_boss.h"
#include "net/sync/network_soft_simulator.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "units/projectiles/launchable.h"
#include "world/world.h"

namespace {

constexpr float kFadeInSeconds = 0.5f;
// The throw jolts the frame back.
constexpr float kArmKick = -0.5f;
// Without a target it throws this far ahead, to the ground (`kGroundHeight`).
constexpr float kBlindThrow = 10.f;

bool ShouldSend() { return NetworkBigBoss::HasWorldAuth() && NetworkBigBoss::HasClientCaughtUp(); }

}  // namespace

// Loading

void Catapult::CreateProjectile() {
  // Only the host spawns and takes from the store; the peer learns the new count from SendOilNum.
  if (!NetworkBigBoss::HasWorldAuth()) return;
  Ref<SceneObject> spawned;
  if (queuedOilBarrels < 1) {
    spawned = Pool::SpawnGO(boulderPrefab, spoon->position());
  } else {
    --queuedOilBarrels;
    spawned = Pool::SpawnGO(barrelPrefab, spoon->position());
    currentLaunchableIsOil = true;
    UpdateStoredBarrels();
    SendOilNum();
  }
  if (!spawned) return;
  if (const Ref<SpriteRendererFX> fx = spawned->GetComponentInChildren<SpriteRendererFX>()) {
    fx->FadeInFromTransparent(kFadeInSeconds);
  }
  spawned->SetParent(spoon, false);
  spawned->setLocalPosition(Vector3(0.f));
  spawned->setLocalRotation(0.f);
  _projectile = spawned->GetComponent<Launchable>();
  _projectile->SetFake();
  _projectile->SyncFake();
}

void Catapult::UnloadProjectile() {
  if (!_projectile) return;
  // A loaded barrel returns to the store, so 2 queued and 1 in the spoon become 3. A boulder just
  // goes back to the pool.
  if (currentLaunchableIsOil) {
    ++queuedOilBarrels;
    currentLaunchableIsOil = false;
    UpdateStoredBarrels();
    SendOilNum();
  }
  Pool::Despawn(std::exchange(_projectile, nullptr)->object(), true);
}

void Catapult::QueueOilBarrel() {
  ++queuedOilBarrels;
  SendOilNum();
  // A boulder in the spoon gives way to the new barrel: from an empty store the count goes to 1,
  // and CreateProjectile takes it back to 0. If oil is loaded already, the new barrel waits in
  // store.
  if (_state == State::Ready && !currentLaunchableIsOil) {
    if (_projectile) Pool::Despawn(std::exchange(_projectile, nullptr)->object(), true);
    CreateProjectile();
  } else {
    UpdateStoredBarrels();
  }
}

void Catapult::UpdateStoredBarrels() {
  for (int slot = 0; slot < std::ssize(storedBarrels); ++slot) {
    // With 2 queued, slots 0 and 1 are shown. Barrels beyond the last slot are counted but not
    // seen.
    storedBarrels[slot]->SetActive(queuedOilBarrels >= slot + 1);
  }
}

// The barrels wait on the ground where the catapult stands, and go back with it when it is pushed on.
void Catapult::SetBarrelParentState(bool shown) {
  if (shown) {
    storedBarrelParent->SetActive(true);
    storedBarrelParent->SetParent(Managers::Inst()->world->gameLayer);
  } else {
    storedBarrelParent->SetActive(false);
    storedBarrelParent->SetParent(object(), false);
    storedBarrelParent->setLocalPosition(_barrelParentLocalPosition);
  }
}

void Catapult::SendOilNum() const {
  if (!ShouldSend() || !_oilNumCall.CanSend()) return;
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(static_cast<uint8_t>(std::clamp(queuedOilBarrels, 0, 255)));
  _oilNumCall.SendWritten();
}

void Catapult::RecvOilNum() {
  constexpr int expected = sizeof(uint8_t);
  // The length is checked before reading, so a message of the wrong size leaves the count as it
  // was.
  const int received = ByteBuffer::PollDataAvailableLength();
  if (received != expected) {
    Log::Error(this, "Incorrect data signature for function 'Catapult:RecvOilNum': Expected {0}, received {1}",
               expected, received);
    return;
  }
  ApplyOilNum(ByteBuffer::ReadByte());
}

void Catapult::ApplyOilNum(int count) {
  queuedOilBarrels = count;
  if (storedBarrelParent) storedBarrelParent->SetActive(count > 0);
  UpdateStoredBarrels();
  Log::Info(this, "Client received stored oil barrel count {0} for catapult '{1}'", count, name());
}

// Throwing, on the beats of the firing animation

void Catapult::ArmImpactFromAnimation() {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  // The facing flips the turn: -0.5 times the mass at a scale of 1, and +0.5 times at -1.
  _rigidbody->AddAngularImpulse(flippable->localScale().x * kArmKick * _rigidbody->mass);
}

void Catapult::ReleaseProjectileFromAnimation() {
  if (_projectile) {
    _projectile->setLocalScale(Vector3(1.f));
    _projectile->setPosition(spoon->position());
    if (NetworkBigBoss::HasWorldAuth()) {
      const Ref<Rigidbody> body = _projectile->rigidbody();
      // AimedForce is given gravity as a positive pull: a scale of 1 and a y of -9.81 make 9.81.
      const Vector2 velocity = AimedForce(-(body->gravityScale * Physics::gravity().y));
      _projectile->Launch(velocity, object());
      const Ref<NetworkSoftSimulator> softSim = _projectile->GetComponent<NetworkSoftSimulator>();
      if (NetworkBigBoss::HasClientCaughtUp() && softSim) softSim->SendVelocity(velocity, body->angularVelocity());
      _projectile->object()->SetParent(Managers::Inst()->world->gameLayer);
    }
  }
  // The projectile is on its way now; if it were kept here, UnloadProjectile would despawn it in
  // flight.
  _projectile = nullptr;
}

Vector2 Catapult::AimedForce(float gravity) const {
  const float facing = flippable->localScale().x;
  const Vector2 spoonAt(spoon->position());
  Ref<SceneObject> target = enemy;
  // The enemy was picked before the animation began. If it is now out of range, the throw goes a
  // fixed 10 ahead.
  if (target && std::abs(target->x() - x()) > scanRange.max) target = nullptr;

  const Vector2 origin(position());
  Vector2 aim = target ? Vector2(target->position()) : Vector2(spoonAt.x + kBlindThrow * facing, kGroundHeight);
  const Ref<Collider> body = target ? target->GetComponent<Collider>() : nullptr;
  const float ahead = target ? (body ? body->bounds().center().x : target->x()) - spoonAt.x : kBlindThrow * facing;

  const Vector2 first = Util::GetProjectileForce(origin, aim, LaunchAngle, gravity);
  const Ref<Rigidbody> mover = target ? target->GetComponent<Rigidbody>() : nullptr;
  if (std::abs(ahead) > scanRange.min + 1.f && mover && first.x != 0.f) {
    const float drift = mover->velocity().x;
    // ahead / first.x is the flight time of a throw at where the target is now. At 10 ahead and 8
    // a second that is 1.25 seconds, so a drift of -2 shifts the aim by -2.5. maxLead caps the
    // shift.
    aim.x += std::min(maxLead, std::abs(ahead / first.x * drift)) * Mathf::Sign(drift);
    // Leading must not bring the aim inside the minimum range: 8 ahead less a lead of 4 leaves 4,
    // which is under 5, so the aim moves out to 6.
    if (std::abs(aim.x - spoonAt.x) <= scanRange.min) aim.x = spoonAt.x + (scanRange.min + 1.f) * facing;
  }
  return Util::GetProjectileForce(origin, aim, LaunchAngle, gravity);
}

void Catapult::FiringDoneFromAnimation() {
  if (NetworkBigBoss::HasWorldAuth()) SetState(IsInPosition() ? State::Reloading : State::Moving);
}
