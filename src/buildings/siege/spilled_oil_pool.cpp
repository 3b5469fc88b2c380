/*
 * Turns a pool of oil into flames when fire touches it, or fades it out when its time is up.
 * Enabling starts two tasks on the peer with world authority, one that polls the neighbourhood for
 * fire and one that waits for the end. The poll and the trigger hook both lead to Ignite, which
 * acts once per life, and both endings go through FadeAway. Elsewhere neither path runs, so the
 * ignited flag stays false there.
 */
#include "buildings/siege/spilled_oil_pool.h"

#include "citizens/habits/sounds.h"
#include "common/scene/pool.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "net/network_big_boss.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "units/fire/ignitable.h"

REFLECT(SpilledOilPool, Component) {
  FIELD(_ignitedOilPoolPrefab);
  FIELD(_igniteSound);
  FIELD(_ignitionCheckFrequency);
  FIELD(_despawnTime);
  FIELD(_fadeOutDuration);
}

namespace {

constexpr float kFlameNearer = 0.1f;

// One buffer serves the checks of all pools.
std::array<Ref<Collider>, 50> sharedHitColliders;

// The tag is tested first, so flames from another pool count without an Ignitable. Anything else
// must have one, on itself or on a parent, that is alight now.
bool IsBurning(const Ref<Collider>& collider) {
  if (!collider) return false;
  if (collider->CompareTag("IgnitedOilPool")) return true;
  const Ref<Ignitable> ignitable = collider->GetComponentInParent<Ignitable>(true);
  return ignitable && ignitable->IsBurning;
}

}  // namespace

void SpilledOilPool::OnCreate() {
  _collider = GetComponent<BoxCollider>();
  _spriteRendererFX = GetComponentInChildren<SpriteRendererFX>(true);
  // Burning greed, and the fires of other pools, which lie among the hazards.
  _contactFilter = LayerMask::Of({"Enemies", "Default", "Hazards"});
}

void SpilledOilPool::OnEnable() {
  // Cleared for a pool that is enabled again, or Ignite would return at once.
  _ignited = false;
  if (!NetworkBigBoss::HasWorldAuth()) return;
  _watchForFire = StartTask(WatchForFire());
  StartTask(ScheduleDespawn());
}

void SpilledOilPool::OnDisable() {
  if (_watchForFire) StopTask(std::exchange(_watchForFire, nullptr));
}

Task SpilledOilPool::WatchForFire() {
  while (!HasBurningNeighbours()) co_yield Task::Seconds(_ignitionCheckFrequency);
  Ignite();
}

bool SpilledOilPool::HasBurningNeighbours() const {
  const Vector2 half = _collider->size() * 0.5f;
  const Vector2 centre{x(), y()};
  const int found = Physics::OverlapArea(centre - half, centre + half, _contactFilter, sharedHitColliders);
  // Entries past the count may be left over from another pool's check and must not be read.
  return std::any_of(sharedHitColliders.begin(), sharedHitColliders.begin() + found,
                     [this](const Ref<Collider>& collider) {
                       return collider && collider->object() != object() && IsBurning(collider);
                     });
}

void SpilledOilPool::OnTriggerEnter(Ref<Collider> other) {
  if (NetworkBigBoss::HasWorldAuth() && other && other->CompareTag("FireArrow")) Ignite();
}

void SpilledOilPool::Ignite() {
  // An arrow may land while the watch is still running; whichever comes second finds the flag set
  // and spawns no second fire.
  if (std::exchange(_ignited, true)) return;
  const Vector3 place = position() - Vector3(0.f, 0.f, kFlameNearer);
  if (_igniteSound) _igniteSound->Play(place);
  Pool::SpawnGO(_ignitedOilPoolPrefab, place);
  FadeAway();
}

Task SpilledOilPool::ScheduleDespawn() {
  co_yield Task::Seconds(_despawnTime);
  if (isActiveAndEnabled()) FadeAway();
}

void SpilledOilPool::FadeAway() { _spriteRendererFX->FadeOut(_fadeOutDuration, BaseSpriteFX::EndAction::Destroy); }
