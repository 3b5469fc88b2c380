/*
 * A routine started only under world authority wakes every five seconds and makes at most one
 * removal and one spawn per step, so a missing stock fills up gradually. It reads the realm's
 * borders afresh for each spawn, and lastSpawn ties both halves together: each spawn puts off the
 * next removal.
 */
#include "wildlife/aquatic_population_controller.h"

#include "citizens/habits/bearings.h"
#include "common/scene/managers.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "world/world.h"

REFLECT(AquaticPopulationController, Component) {
  FIELD(prefab);
  FIELD(spawnHeight);
  FIELD(targetPopulation);
  FIELD(maxTimeBetweenFishes);
  FIELD(spawnDistanceOutsideDominion);
}

ROUTINE(AquaticPopulationController::SpawningRoutine);

namespace {

constexpr float StepSeconds = 5.f;

}  // namespace

void AquaticPopulationController::OnStart() {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  _population = {};
  spawnRoutine = Skein::Create<&AquaticPopulationController::SpawningRoutine>(this, {.startNow = true});
}

Routine::Steps AquaticPopulationController::SpawningRoutine() {
  float lastSpawn = 0.f;
  while (enabled()) {
    if (Population::MayGrow()) {
      // With the defaults, a full stock of 10 stays untouched until 60 seconds after the last
      // spawn; then the oldest goes, which makes room for a new one.
      if (Time::timeSinceSceneLoad() - lastSpawn > maxTimeBetweenFishes && PopulationCount() > 0) {
        _population.DespawnOldest();
      }
      if (PopulationCount() < targetPopulation) {
        const Dominion& realm = Bearings::Realm();
        const float left = realm.GetBorderSide(Side::Left, false) - spawnDistanceOutsideDominion;
        const float right = realm.GetBorderSide(Side::Right, false) + spawnDistanceOutsideDominion;
        SpawnCreature(Random::Range(left, right));
        lastSpawn = Time::timeSinceSceneLoad();
      }
    }
    // Outside the condition, so that the loop also gives up control while the population may not
    // grow.
    co_yield Wait::For().Seconds(StepSeconds);
  }
}

void AquaticPopulationController::SpawnCreature(float xPos) {
  if (!NetworkBigBoss::HasWorldAuth()) return Log::Error("Attempted to control population as client!");
  if (!prefab) return;
  _population.Spawn(prefab, {xPos, spawnHeight, prefab->localPosition().z}, Managers::Inst()->world->gameLayer);
}
