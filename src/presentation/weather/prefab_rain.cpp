/*
 * Spawns a randomly chosen prefab around itself twice a second, without end.
 */
#include "presentation/weather/prefab_rain.h"

#include "common/scene/pool.h"
#include "common/units/random_x.h"

REFLECT(PrefabRain, Component) { FIELD(prefabs); }

void PrefabRain::OnStart() { StartTask(Rain()); }

Task PrefabRain::Rain() {
  constexpr float interval = 0.5f;
  constexpr int reach = 8;
  while (true) {
    co_yield Task::Seconds(interval);
    const Ref<SceneObject> prefab = RandomX::RandomElement(prefabs);
    // The bounds are ints, so objects fall at whole units from the emitter.
    Pool::SpawnOrInstantiateGO(prefab, position() + Vector3(Random::Range(-reach, reach), 0.f, 0.f));
  }
}
