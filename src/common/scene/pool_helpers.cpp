/*
 * Moves objects into and out of pools on behalf of the scene and of animation clips. A placed
 * object is adopted by a pool on the peer with world authority and destroyed on the other, while
 * animation events give an object back through Pool::Despawn, after a test of which peer may do
 * so. The pools must exist before a stamper starts, since it looks its pool up at that moment.
 */
#include "common/scene/pool_helpers.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/pool_manager.h"
#include "engine/animation/animator.h"
#include "flow/program_director.h"
#include "net/network_big_boss.h"
#include "net/sync/position_sync.h"
#include "world/world.h"

ENUM_NAMES(PoolStamper::Pool, Beggar, Grass, Ghost);

REFLECT(PoolSpawner, Component) { FIELD(prefab); }
REFLECT(PoolStamper, Component) { FIELD(targetPool); }

REFLECT(AnimPoolHelper, Component) {
  FIELD(onlyDespawnOnHost);
  METHOD(ReturnToPool);
}

REFLECT(DespawnOnAnimEvent, Component) {
  FIELD(onlyAuthObject);
  FIELD(onlyHostObject);
  METHOD(OnAnimDespawn);
}

REFLECT(DestroyOnExit, StateHook) {}

Ref<SceneObject> PoolSpawner::Spawn(Vector3 place) {
  const Ref<SceneObject> spawned = Pool::SpawnGO(prefab, place, 0.f, Managers::Inst()->world->gameLayer);
  if (spawned) spawned->setLocalScale(worldScale());
  return spawned;
}

void PoolStamper::OnStart() {
  if (NetworkBigBoss::HasWorldAuth()) {
    RegisterWithPool(targetPool, object());
    // Only this component goes; the object itself stays in the scene.
    Destroy(this);
  } else {
    if (NetworkBigBoss::ShouldDisplayLog(NetworkingLogLevel::Info)) {
      Log::Error("Stampee object '{0}' was destroyed due to lack of authority", name());
    }
    Destroy(object());
  }
}

void PoolStamper::RegisterWithPool(Pool target, Ref<SceneObject> obj) {
  // The enumerator's name is the key: Grass looks up "Grass", which must match the name of a
  // pool's template exactly.
  const Ref<::Pool> pool = Managers::Inst()->pools->GetPoolByPrefabName(EnumName(target));
  if (!pool) return Log::Error(obj, "There is no pool of {0} to take '{1}'", target, obj);
  pool->LinkObject(obj);
}

void AnimPoolHelper::ReturnToPool() {
  if (!onlyDespawnOnHost || ProgramDirector::IsHost()) Pool::Despawn(object());
}

void DespawnOnAnimEvent::OnAnimDespawn() {
  const Ref<PositionSync> sync = GetComponent<PositionSync>();
  if (onlyAuthObject && !sync) {
    Log::Error(
        "Object {0} has onlyAuthObject checked in DespawnOnAnimEvent, but has no PositionSync component! This wont "
        "work!!",
        name());
  }
  if (onlyAuthObject && sync && !sync->shouldSendSync) return;
  if (onlyHostObject && !NetworkBigBoss::HasWorldAuth()) return;
  Pool::Despawn(object());
}

void DestroyOnExit::OnStateEnter(Ref<Animator> animator, const AnimatorStateInfo& state) {
  // A state of 0.8 seconds destroys the object 0.8 seconds after it is entered, and nothing here
  // calls that off if the state ends sooner.
  Destroy(animator->object(), state.length);
}
