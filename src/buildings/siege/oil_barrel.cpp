/*
 * Turns a launched barrel's physical hit into a patch of fire and a sound, then despawns the
 * barrel.
 */
#include "buildings/siege/oil_barrel.h"

#include "citizens/habits/sounds.h"
#include "common/scene/pool.h"

REFLECT(OilBarrel, Launchable) { FIELD(damagingAreaPrefab); }

namespace {

// The fire spreads over the ground, a little in front of the walls.
constexpr float kFireHeight = 0.73f;
constexpr float kFireDepth = -0.5f;

}  // namespace

void OilBarrel::HitObject(Ref<SceneObject>, bool physicalHit) {
  if (_state != State::Launched || _ghost || !physicalHit) return;
  if (_launchedByEnemies) {
    Log::Error(this, "EnemyBoss fired an oil barrel?!");
    return;
  }
  // Just x comes from the barrel; height and depth are fixed, so a barrel that bursts against
  // something high still sets its fire at ground level.
  const Vector3 place{x(), kFireHeight, kFireDepth};
  Pool::SpawnGO(damagingAreaPrefab, place);
  if (explosionSound) explosionSound->Play(place);
  Pool::Despawn(object(), true);
}

void OilBarrel::LaunchableLandedClientside() {
  Launchable::LaunchableLandedClientside();
  Sounds::PlayAt(explosionSound, *this);
}
