#include "wildlife/population.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "flow/game.h"
#include "net/network_big_boss.h"

bool Population::MayGrow() {
  if (!Managers::InstExists() || !Managers::Inst()->game->playingOrInMenuWithClient()) return false;
  return !NetworkBigBoss::IsClientPresent() || NetworkBigBoss::HasClientCaughtUp();
}

void Population::Spawn(Ref<SceneObject> prefab, Vector3 position, Ref<SceneObject> parent) {
  if (!prefab) return;
  // The spawn point is given in the world; the pool places it under its parent.
  Vector3 local = parent ? parent->InverseTransformPoint(position) : position;
  local.z = position.z;
  if (const Ref<SceneObject> creature = Pool::SpawnGO(prefab, local, 0.f, parent)) _creatures.push_back(creature);
}

void Population::DespawnOldest() {
  // Whatever has already gone back to its pool, a fish that was caught say, must not be despawned twice.
  if (Count() == 0) return;
  Pool::Despawn(_creatures.front());
  _creatures.erase(_creatures.begin());
}

int Population::Count() {
  std::erase_if(_creatures,
                [](const Ref<SceneObject>& creature) { return !creature || !creature->activeInHierarchy(); });
  return static_cast<int>(_creatures.size());
}
