#include "buildings/siege/oil_flask.h"

#include "citizens/habits/sounds.h"
#include "common/scene/pool.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "net/network_big_boss.h"

REFLECT(OilFlask, Launchable) {
  FIELD(_spilledOilPoolPrefab);
  FIELD(_destroyDelay);
}

namespace {

// It always breaks at the same height, so the pools of a row line up.
constexpr float kSpillHeight = 0.7f;
constexpr float kSpillDepth = -0.5f;

}  // namespace

void OilFlask::OnEnable() { _spriteRenderer->setEnabled(true); }

void OilFlask::HitObject(Ref<SceneObject> target, bool) {
  if (_state != State::Launched || !target || !target->CompareTag("Ground")) return;
  // Once it has broken it is no longer in flight, so a second touch of the ground spills nothing more.
  _state = State::Stuck;
  _rigidbody->setVelocity({0.f, 0.f});
  _rigidbody->setAngularVelocity(0.f);
  if (NetworkBigBoss::HasWorldAuth() && NetworkBigBoss::IsClientPresent() && _softSim) _softSim->SendStop();
  const Vector3 place{x(), kSpillHeight, kSpillDepth};
  if (collisionSound) collisionSound->Play(place);
  Pool::SpawnGO(_spilledOilPoolPrefab, place);
  _spriteRenderer->setEnabled(false);
  Pool::Despawn(object(), _destroyDelay);
}

void OilFlask::LaunchableLandedClientside() {
  Sounds::PlayAt(collisionSound, *this);
  _spriteRenderer->setEnabled(false);
}
