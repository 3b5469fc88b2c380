/*
 * Fills the shrub with birds at the start, then a watching task looks for threats at every scan
 * and adds birds one by one. ScatterBirds sends the whole flock off, forgets it and sets
 * _timeToSpawn, the countdown that the task works down.
 */
#include "wildlife/birds_shrub.h"

#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "services/audio/audio_emitter.h"
#include "wildlife/bird.h"
#include "wildlife/deer.h"
#include "world/nature/foliage.h"

REFLECT(BirdsShrub, Component) {
  FIELD(spawnInterval);
  FIELD(scanInterval);
  FIELD(maxBirds);
  FIELD(birdPrefab);
  FIELD(scatterSound);
  FIELD(beakColor);
  FIELD(featherColor);
  FIELD(xSpawnRange);
  FIELD(ySpawnRange);
}

namespace {

constexpr float ScanRange = 5.f;
constexpr float ScansPerSecond = 2.f;
constexpr float ScanHeight = 1.f;
constexpr float ScatterRest = 3.f;  // Spawn intervals without birds after a scatter.

float LastKeyTime(const Gradient& gradient) { return gradient.keys.empty() ? 0.f : gradient.keys.back().time; }

}  // namespace

void BirdsShrub::OnCreate() {
  _foliageRef = GetComponent<Foliage>();
  _birds.clear();
  _threatScanner =
      Scanner(object(), LayerMask::Of({Layers::Player, Layers::Wildlife}), ScanRange, ScansPerSecond, ScanHeight);
}

void BirdsShrub::OnStart() {
  for (int i = 0; i < maxBirds; ++i) SpawnBird();
}

void BirdsShrub::SpawnBird() {
  if (!birdPrefab) return;
  const float offsetX = xSpawnRange.Random();
  const float offsetY = ySpawnRange.Random();
  // The birds hang under the shrub's parent, not the shrub itself, so they can still fly off when
  // the shrub is disabled.
  const Vector3 at = position() + Vector3(offsetX, offsetY, -0.001f);
  const Ref<Bird> bird = Pool::Spawn(birdPrefab, at, 0.f, parent());
  if (!bird) return;
  _birds.push_back(bird);
  if (const Ref<SpriteRendererFX> looks = bird->GetComponent<SpriteRendererFX>()) {
    const float beak = Random::Range(0.f, LastKeyTime(beakColor));
    looks->setRecolorA(beakColor.Evaluate(beak));
    const float feathers = Random::Range(0.f, LastKeyTime(featherColor));
    looks->setRecolorB(featherColor.Evaluate(feathers));
  }
}

bool BirdsShrub::IsDisturbed() {
  const Ref<SceneObject> seen = _threatScanner.GetAny();
  if (!seen) return false;
  // A monarch settles the matter alone: one who stands still disturbs nobody.
  if (const Ref<Player> monarch = seen->GetComponent<Player>()) return monarch->isMoving();
  const Ref<Deer> deer = seen->GetComponent<Deer>();
  return deer && deer->isRunningAway();
}

Task BirdsShrub::Watch() {
  while (true) {
    co_yield Task::Seconds(scanInterval);
    if (IsDisturbed()) ScatterBirds();
    // A full shrub leaves the countdown alone; it runs only while birds are missing.
    if (birdCount() >= maxBirds) continue;
    _timeToSpawn -= scanInterval;
    if (_timeToSpawn > 0.f) continue;
    if (!_foliageRef || _foliageRef->shouldBeVisible()) SpawnBird();
    // Set even when hidden foliage kept the bird from spawning, so that turn is lost and the next
    // comes a full interval later.
    _timeToSpawn = spawnInterval;
  }
}

void BirdsShrub::ScatterBirds() {
  if (!_birds.empty()) {
    if (scatterSound) scatterSound->Play(position());
    for (const Ref<Bird>& bird : _birds) {
      if (bird) bird->Fly();
    }
    // The birds despawn by themselves; dropping them here brings birdCount to zero, which lets the
    // watch refill the shrub.
    _birds.clear();
  }
  // With the default interval of 30 the first bird is back after about 90 seconds and the sixth
  // after about 240.
  _timeToSpawn = ScatterRest * spawnInterval;
}

void BirdsShrub::OnDisable() {
  // The managers may already be gone when a scene is torn down, and outside play there is no point
  // in starting flights.
  if (!Managers::InstExists() || !Managers::Inst()->game) return;
  const GameState state = Managers::Inst()->game->state();
  if (state == GameState::Playing || state == GameState::NetworkClientPlaying) ScatterBirds();
}
