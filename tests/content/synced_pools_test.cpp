#include "common/scene/pool.h"
#include "net/rpcable.h"
#include "support/testing.h"

namespace {

// What a pool keeps in step with the peer is registered under a net id as it spawns, which takes a networked component
// on the template's root: without one, every spawn logs that it could not be registered and the peer never sees it.
TEST(SyncedPools, EveryTemplateThatIsKeptInStepCanBeRegistered) {
  int synced = 0;
  for (const std::string& path : Content::List()) {
    if (!path.starts_with("Object Pools/")) continue;
    const Ref<SceneObject> holder = Content::Find<Object>(path).As<SceneObject>();
    const Ref<Pool> pool = holder ? holder->GetComponent<Pool>() : nullptr;
    if (!pool || !pool->sync || !pool->prefab) continue;
    ++synced;
    EXPECT_FALSE(pool->prefab->GetComponents<IRPCable>().empty())
        << path << ": " << pool->prefab->name() << " has nothing to register it by";
  }
  EXPECT_GT(synced, 20);
}

}  // namespace
