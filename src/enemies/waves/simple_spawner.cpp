/*
 * Spawns a random number of enemies around a scene object and plays their sound, through reflected
 * methods that an animation event can name.
 */
#include "enemies/waves/simple_spawner.h"

#include "common/scene/managers.h"
#include "enemies/enemy.h"
#include "enemies/portals/portal.h"
#include "net/network_big_boss.h"
#include "services/audio/audio_emitter.h"
#include "units/effects.h"

REFLECT(SimpleSpawner, Component) {
  FIELD(blueprint);
  FIELD(spawnAmount);
  FIELD(area);
  FIELD(yPos);
  FIELD(audioEmitter);
  FIELD(audioEmitterPositionTransform);
  METHOD(SpawnAll);
  METHOD(PlaySpawnAudio);
}

REFLECT(Horde, Component) { FIELD(enemies); }

void SimpleSpawner::SpawnAll() {
  if (!NetworkBigBoss::HasWorldAuth() || Portal::DebugDisableSpawns) return;
  // The default {1, 4} gives 1 to 3 enemies.
  for (int count = Random::Range(spawnAmount.min, spawnAmount.max); count > 0; --count) {
    // The scale widens the sideways spread but not yPos: at a scale of 2 an offset of 0.5 becomes
    // 1.
    blueprint.Instantiate(position() + Vector3(area.Random() * worldScale().x, yPos, 0.f), parent());
  }
}

void SimpleSpawner::PlaySpawnAudio() {
  PlayAt(audioEmitter, audioEmitterPositionTransform ? audioEmitterPositionTransform->position() : position());
}
