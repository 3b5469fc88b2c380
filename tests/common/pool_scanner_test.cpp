#include "common/scene/pool.h"
#include "common/scene/pool_manager.h"
#include "common/units/scanner.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "net/pool_records.h"
#include "support/testing.h"
#include "units/little_world.h"

/// Goes back to its pool the first time that it is enabled, as a spawn that finds nothing to do.
class GivesUpAtOnce : public Component {
 public:
  static inline int enables = 0;
  void OnEnable() override {
    if (enables++ == 0) Pool::Despawn(object());
  }
};

REFLECT(GivesUpAtOnce, Component) {}

namespace {

/// A pool, not yet initialised, of the template written in place.
Ref<Pool> PoolOf(std::string_view yaml, int preload, int capacity = 0, bool expendable = false) {
  const Ref<SceneObject> prefab = Spawn(yaml);
  prefab->SetActive(false);
  Ref<Pool> pool = Spawn("components: {Pool: {}}")->GetComponent<Pool>();
  pool->preload = preload;
  pool->capacity = capacity;
  pool->expendable = expendable;
  pool->Init(prefab);
  pool->SetName();
  return pool;
}

}  // namespace

TEST(Pool, IsNamedByItsTemplateAndPreloadsIdleInstances) {
  const Ref<Pool> pool = PoolOf("name: Coin", 5);
  EXPECT_EQ(pool->name(), "Coin (Pool 5+)");
  pool->DoPreload();
  EXPECT_EQ(pool->total(), 5);
  EXPECT_EQ(pool->cached(), 5);
}

TEST(Pool, AFullExpendablePoolTakesOverItsOldestInstances) {
  const Ref<Pool> pool = PoolOf("name: Spark", 0, 2, true);
  const Ref<SceneObject> first = pool->FastSpawn({1.f, 0.f, 0.f});
  const Ref<SceneObject> second = pool->FastSpawn({2.f, 0.f, 0.f});
  EXPECT_NE(first, second);
  EXPECT_EQ(pool->FastSpawn({3.f, 0.f, 0.f}), first);
  EXPECT_EQ(pool->FastSpawn({4.f, 0.f, 0.f}), second);
  EXPECT_EQ(pool->FastSpawn({5.f, 0.f, 0.f}), first);
  EXPECT_EQ(pool->total(), 2);
  EXPECT_FLOAT_EQ(first->position().x, 5.f);
}

TEST(Pool, ADelayedDespawnCanBeShortenedAndGoesInGameTime) {
  const Ref<Pool> pool = PoolOf("name: Puff", 0);
  const Ref<SceneObject> puff = pool->FastSpawn({});
  pool->FastDespawn(puff, 2.f);
  pool->FastDespawn(puff, 0.5f);
  const auto advance = [&](float seconds) {
    for (int frame = 0; frame < Mathf::RoundToInt(seconds * 60.f); ++frame) {
      RunFrames();
      pool->DoUpdate();
    }
  };
  advance(0.45f);
  EXPECT_TRUE(puff->activeSelf());
  advance(0.1f);
  EXPECT_FALSE(puff->activeSelf());
  EXPECT_EQ(pool->cached(), 1);
}

TEST(Pool, ASecondDespawnIsRefusedSoThatTwoSpawnsNeverShareAnInstance) {
  const Ref<Pool> pool = PoolOf("name: Pebble", 0);
  const Ref<SceneObject> pebble = pool->FastSpawn({});
  pool->FastDespawn(pebble);
  LogCapture log;
  pool->FastDespawn(pebble);
  EXPECT_TRUE(log.Contains("already in pool"));
  EXPECT_EQ(pool->cached(), 1);
  EXPECT_NE(pool->FastSpawn({}), pool->FastSpawn({}));
}

TEST(Pool, OnceTheClientHasGoneAnInstanceItNumberedIsDroppedAndTheHostsOwnKept) {
  const Ref<Pool> pool = PoolOf("{name: Arrow, components: {NetObjectDestroyer: {}}}", 0);
  pool->sync = true;
  const Ref<SceneObject> own = pool->FastSpawn({1.f, 0.f, 0.f});
  const Ref<SceneObject> theirs = pool->FastSpawn({2.f, 0.f, 0.f}, 0.f, nullptr, 1'000'000'007, true);
  ASSERT_EQ(NetworkPostbox::GetNetID(theirs), 1'000'000'007);
  EXPECT_LT(NetworkPostbox::GetNetID(own), 1'000'000'000);

  // Without a client, the host is the only one left to number new instances.
  pool->FastDespawn(own);
  pool->FastDespawn(theirs);
  RunFrames();
  EXPECT_TRUE(own) << "kept idle for the next spawn";
  EXPECT_FALSE(theirs) << "no host spawn could be told apart from it";
  EXPECT_EQ(pool->cached(), 1);
  EXPECT_EQ(pool->FastSpawn({3.f, 0.f, 0.f}), own);
}

// Each of these would leave an instance in two places, or none: a destroyed instance taken over, an instance that went
// back to its pool while it was being enabled, and one spawned straight from its pool that could not find it again.
TEST(Pool, NoInstanceIsLostOrListedTwiceWhenItsLifeTakesAnOddTurn) {
  const Ref<Pool> sparks = PoolOf("name: Spark", 0, 2, true);
  const Ref<SceneObject> first = sparks->FastSpawn({});
  sparks->FastSpawn({});
  Destroy(first);
  RunFrames();
  const Ref<SceneObject> third = sparks->FastSpawn({});
  ASSERT_TRUE(third) << "the destroyed instance's turn gives a new one";
  EXPECT_TRUE(third->activeSelf());

  const Ref<Pool> quitters = PoolOf("{name: Quitter, components: {GivesUpAtOnce: {}}}", 0);
  GivesUpAtOnce::enables = 0;  // the template itself was enabled once
  const Ref<SceneObject> quitter = quitters->FastSpawn({});
  EXPECT_FALSE(quitter->activeSelf()) << "it stays where it went";
  EXPECT_EQ(quitters->cached(), 1);
  EXPECT_EQ(quitters->GetIndex(quitter), -1) << "not also listed as spawned";

  const Ref<Pool> pebbles = PoolOf("name: Pebble", 0);
  const Ref<SceneObject> pebble = pebbles->FastSpawn({});
  Pool::Despawn(pebble);
  EXPECT_EQ(pebbles->cached(), 1) << "spawned from the pool itself, it goes back there";
}

// A receipt for an id that a spawned instance already carries hands that one back, also when no instance is idle,
// rather than making a second object behind the same id.
TEST(Pool, AReceiptForAnIdAlreadySpawnedGivesThatInstanceBack) {
  const Ref<Pool> pool = PoolOf("{name: Bolt, components: {NetObjectDestroyer: {}}}", 0);
  pool->sync = true;
  const Ref<SceneObject> bolt = pool->FastSpawn({1.f, 0.f, 0.f}, 0.f, nullptr, 1'000'000'021, true);
  ASSERT_EQ(pool->cached(), 0);
  LogCapture log;
  EXPECT_EQ(pool->FastSpawn({2.f, 0.f, 0.f}, 0.f, nullptr, 1'000'000'021, true), bolt);
  EXPECT_EQ(pool->total(), 1);
  EXPECT_FLOAT_EQ(bolt->position().x, 2.f);
  EXPECT_TRUE(log.Contains("Found target spawn instance"));
}

// A pool made on the spot for a template that had none still counts its delayed despawns down.
TEST(Pool, ALearnedPoolDespawnsLater) {
  LittleWorld world;
  Content::Define("Tests/Unpooled", "{name: Unpooled}");
  LogCapture log;  // the request for a pool is logged
  const Ref<SceneObject> instance = Pool::SpawnGO(Content::Load<SceneObject>("Tests/Unpooled"), {1.f, 1.f, 0.f});
  ASSERT_TRUE(instance);
  Pool::Despawn(instance, 0.5f);
  RunSeconds(0.4f);
  EXPECT_TRUE(instance->activeSelf());
  RunSeconds(0.2f);
  EXPECT_FALSE(instance->activeSelf());
}

// The catch-up describes only instances that still exist: an empty entry would reach the client as a spawn under id 0.
TEST(Pool, TheCatchUpLeavesOutADestroyedInstance) {
  const Ref<Pool> pool = PoolOf("{name: Bolt, components: {NetObjectDestroyer: {}}}", 0);
  pool->sync = true;
  const Ref<SceneObject> kept = pool->FastSpawn({1.f, 0.f, 0.f});
  Destroy(pool->FastSpawn({2.f, 0.f, 0.f}));
  RunFrames();
  LogCapture log;
  const PoolStatus status = pool->GetPoolStatus();
  ASSERT_EQ(status.items.size(), 1u);
  EXPECT_EQ(status.items[0].dynSyncID, NetworkPostbox::GetNetID(kept));
  EXPECT_TRUE(log.Contains("Pool instance is null!"));
}

TEST(Pool, AReceiptThatNoIdleInstanceCarriesNamesTheUnregisteredOnesAndSpawnsFresh) {
  const Ref<Pool> pool = PoolOf("{name: Bolt, components: {NetObjectDestroyer: {}}}", 0);
  pool->sync = true;
  const Ref<SceneObject> lost = pool->FastSpawn({});
  pool->FastDespawn(lost);
  NetworkPostbox::DeregisterObject(NetworkPostbox::GetHeaderFromDynamicObject(lost));

  LogCapture log;
  const Ref<SceneObject> bolt = pool->FastSpawn({}, 0.f, nullptr, 1'000'000'011, true);
  EXPECT_TRUE(log.Contains(Format("Pool instance '{0}' has not yet registered", lost->name())));
  EXPECT_TRUE(log.Contains("Unregistered pool instance was likely our pool spawn target!"));
  EXPECT_NE(bolt, lost);
  EXPECT_EQ(NetworkPostbox::GetNetID(bolt), 1'000'000'011);
  EXPECT_EQ(pool->cached(), 1);
}

TEST(Pool, WithTheNetworkLogInDetailAReceiptToAnEmptyPoolSaysItSpawnsFresh) {
  Spawn("components: {NetworkBigBoss: {}}");
  ASSERT_TRUE(NetworkBigBoss::ShouldDisplayLog(NetworkingLogLevel::Info));
  const Ref<Pool> pool = PoolOf("{name: Bolt, components: {NetObjectDestroyer: {}}}", 0);
  pool->sync = true;
  LogCapture log;
  const Ref<SceneObject> bolt = pool->FastSpawn({}, 0.f, nullptr, 1'000'000'013, true);
  EXPECT_TRUE(log.Contains("Couldn't find target NetID on sync receipt spawn - cache is empty!"));
  EXPECT_EQ(NetworkPostbox::GetNetID(bolt), 1'000'000'013);

  const Ref<SceneObject> own = pool->FastSpawn({});
  pool->FastDespawn(own);
  EXPECT_NE(pool->FastSpawn({}, 0.f, nullptr, 1'000'000'015, true), own);
  EXPECT_TRUE(log.Contains("Couldn't find target NetID on sync receipt spawn! Attempting to spawn fresh..."));
  EXPECT_EQ(pool->cached(), 1);
}

TEST(Scanner, LooksFurtherAheadThanBehindTheWayItFaces) {
  const Rect left = Scanner::ComputeCorners({-1.f, 1.f, 1.f}, {10.f, 0.f, 0.f}, 5.f, 2.f, 3.f);
  EXPECT_FLOAT_EQ(left.xMin(), 5.f);
  EXPECT_FLOAT_EQ(left.xMax(), 12.f);
  const Rect right = Scanner::ComputeCorners({1.f, 1.f, 1.f}, {10.f, 0.f, 0.f}, 5.f, 2.f, 3.f);
  EXPECT_FLOAT_EQ(right.xMin(), 8.f);
  EXPECT_FLOAT_EQ(right.xMax(), 15.f);

  const Ref<SceneObject> observer = Spawn("{position: [10, 0, 0], scale: [-1, 1, 1]}");
  std::vector<float> seen;
  for (const float x : {4.5f, 5.5f, 9.f, 11.5f, 12.5f}) {
    Spawn("{position: [" + std::to_string(x) + ", 0.5, 0], components: {BoxCollider: {size: [0.2, 0.2]}}}");
  }
  RunFrames();
  for (const Ref<SceneObject>& found : Scanner::ScanAll(observer, 5.f, LayerMask::All(), {}, 2.f, 3.f)) {
    if (found != observer) seen.push_back(found->position().x);
  }
  std::ranges::sort(seen);
  EXPECT_THAT(seen, testing::ElementsAre(5.5f, 9.f, 11.5f));
}

// A synced pool that takes another's id, or a pool that cannot be set up, is a fault of the content; the other pools
// are built all the same, and the id stays with the first pool that had it.
TEST(Pool, ADefinitionThatClashesOrCannotBeSetUpIsAFaultAndTheOthersAreStillBuilt) {
  for (const char* name : {"Ember", "Ash", "Soot"})
    Content::Define(Format("Tests/{0}", name), Format("{{name: {0}}}", name));
  Content::Define("Tests/Pools/Ember", "{components: {Pool: {prefab: Tests/Ember, sync: true, syncID: 700}}}");
  Content::Define("Tests/Pools/Ash", "{components: {Pool: {prefab: Tests/Ash, sync: true, syncID: 700}}}");
  Content::Define("Tests/Pools/Nothing", "{components: {Pool: {}}}");
  Content::Define("Tests/Pools/Soot", "{components: {Pool: {prefab: Tests/Soot}}}");
  Content::Define("Tests/Pools/All",
                  "{type: BiomeObjectPools, biomeObjectPools: [Tests/Pools/Ember, Tests/Pools/Ash, "
                  "Tests/Pools/Nothing, Tests/Pools/Soot]}");
  const Ref<PoolManager> manager =
      Spawn("components: {PoolManager: {particlePools: Tests/Pools/All}}")->GetComponent<PoolManager>();

  LogCapture log(LogCapture::ExpectFaults);
  manager->InitPools();
  const auto faults = [&](std::string_view text) {
    return std::ranges::count_if(log.entries, [&](const Log::Entry& entry) {
      return entry.level == Log::Level::Fault && entry.message.find(text) != std::string::npos;
    });
  };
  EXPECT_EQ(faults("Found synced pool with same id!"), 1);
  EXPECT_EQ(faults("both have same id 700"), 1);
  EXPECT_EQ(faults("Exception Occurred while initializing pool"), 1);
  ASSERT_TRUE(manager->GetPoolBySyncID(700));
  EXPECT_EQ(manager->GetPoolBySyncID(700)->prefab->name(), "Ember");
  EXPECT_TRUE(manager->GetPoolByPrefabName("Ash"));
  EXPECT_TRUE(manager->GetPoolByPrefabName("Soot"));
}
