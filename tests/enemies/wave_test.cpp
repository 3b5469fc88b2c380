#include "enemies/waves/wave.h"
#include "common/scene/managers.h"
#include "enemies/portals/portal.h"
#include "enemies/units/troll.h"
#include "enemies/waves/enemy_manager.h"
#include "units/little_world.h"

namespace {

TEST(Wave, LeavesAClosedPortalOneTrollAtATime) {
  LittleWorld world;
  const Ref<Portal> portal = world.Spawn<Portal>("Prefabs/Enemies/Portal", 20.f);
  Content::Define("Tests/Waves/TwentyFive", "{type: Wave, numTrolls: 25}");
  RunFrames();
  EXPECT_EQ(portal->state, Portal::State::Closed);

  const float start = Time::time();
  ASSERT_TRUE(
      Managers::Inst()->enemies->SpawnWave(Content::Load<Wave>("Tests/Waves/TwentyFive"), 1, 1, 1, Side::Right));
  std::vector<float> births;
  for (int seen = 0; Time::time() < start + 15.f; RunFrames()) {
    const std::vector<Ref<Troll>> trolls = Scenes::FindComponents<Troll>();
    for (; seen < int(trolls.size()); ++seen) {
      births.push_back(Time::time() - start);
      EXPECT_NEAR(trolls[seen]->x(), 20.f, 1.f) << "Each comes out of the portal";
    }
  }

  ASSERT_EQ(births.size(), 25u);
  EXPECT_NEAR(births.front(), 0.5f, 0.05f);
  for (size_t i = 1; i < births.size(); ++i) EXPECT_NEAR(births[i] - births[i - 1], 0.4f, 0.05f) << "troll " << i;
  EXPECT_LT(LittleWorld::Find<Troll>()->x(), 19.f) << "and makes for the realm";
}

TEST(Wave, OfNobodyLetsTheHeldPortalClose) {
  LittleWorld world;
  const Ref<Portal> portal = world.Spawn<Portal>("Prefabs/Enemies/Portal", 20.f);
  Content::Define("Tests/Waves/Nobody", "{type: Wave}");
  RunFrames();
  const Ref<EnemyManager> enemies = Managers::Inst()->enemies;
  enemies->OpenPortal(Side::Right);
  ASSERT_EQ(portal->state, Portal::State::Open);
  enemies->SpawnWave(Content::Load<Wave>("Tests/Waves/Nobody"), 1, 1, 1, Side::Right);
  RunFrames(2);
  EXPECT_EQ(portal->state, Portal::State::Closed) << "it was held open for a wave that had nobody in it";
}

// A wave with nobody in it that is not to close the portal changes nothing: the portal still closes behind the wave
// before it.
TEST(Wave, OfNobodyLeavesTheCloseOfTheWaveBeforeIt) {
  LittleWorld world;
  const Ref<Portal> portal = world.Spawn<Portal>("Prefabs/Enemies/Portal", 20.f);
  RunFrames();
  portal->SpawnEnemies({EnemyBlueprint{EnemyType::TrollWeak}, EnemyBlueprint{EnemyType::TrollWeak}}, true);
  portal->SpawnEnemies({}, false);
  ASSERT_EQ(portal->state, Portal::State::Open);
  ASSERT_TRUE(RunUntil([&] { return portal->spawnQueue().empty(); }, 5.f));
  RunFrames(2);
  EXPECT_EQ(portal->state, Portal::State::Closed);
}

// A portal saved shut with nobody queued keeps no close for later: when a monarch provokes it, it stands open for its
// defence instead of shutting in the next frame.
TEST(Wave, APortalLoadedShutAndEmptyStaysOpenForAMonarchWhoProvokesIt) {
  LittleWorld world;
  const Ref<Portal> portal = world.Spawn<Portal>("Prefabs/Enemies/Portal", 20.f);
  RunFrames();
  PortalData saved;
  saved.state = Portal::State::Closed;
  portal->ApplyData(saved);
  world.SpawnMonarch(portal->x() - 4.f);
  ASSERT_TRUE(RunUntil([&] { return portal->state == Portal::State::Open; }, portal->defenseSpawnDelay.max + 2.f));
  RunSeconds(1.f);
  EXPECT_EQ(portal->state, Portal::State::Open);
}

// The manager reckons its waves' centres only every 3 seconds.
TEST(Wave, AUnitFromThePoolStartsAtItsWavesCentre) {
  LittleWorld world;
  const Ref<Troll> troll = world.Spawn<Troll>("Prefabs/Enemies/Troll", 10.f);
  troll->distanceFromWaveCenter = 7.f;
  troll->object()->SetActive(false);
  troll->object()->SetActive(true);
  troll->waveType = WaveType::Regular;
  EXPECT_EQ(troll->GetWaveSpeedMultiplier(20.f, WaveType::Regular, 0.f), 1.f) << "not by its last life's distance";
}

TEST(Wave, APortalSavedShutWithAQueueStaysShutOnLoad) {
  LittleWorld world;
  const Ref<Portal> portal = world.Spawn<Portal>("Prefabs/Enemies/Portal", 20.f);
  RunFrames();
  PortalData saved;
  saved.spawnQueue = {EnemyBlueprint{EnemyType::TrollWeak}, EnemyBlueprint{EnemyType::TrollWeak}};
  saved.state = Portal::State::Closed;
  portal->ApplyData(saved);
  RunSeconds(2.f);
  EXPECT_EQ(portal->state, Portal::State::Closed);
  EXPECT_EQ(LittleWorld::Count<Troll>(), 0) << "its queue waits for it to open";
}

// A record that queues kinds of enemy that this game has no template for keeps only those it can make: the portal
// neither saves the others again nor stands open for them.
TEST(Wave, APortalLoadedWithKindsItCannotMakeQueuesOnlyTheOthers) {
  LittleWorld world;
  const Ref<Portal> portal = world.Spawn<Portal>("Prefabs/Enemies/Portal", 20.f);
  RunFrames();
  PortalData saved;
  saved.spawnQueue = {EnemyBlueprint{EnemyType::Ogre}, EnemyBlueprint{EnemyType::TrollWeak},
                      EnemyBlueprint{EnemyType(99)}, EnemyBlueprint{EnemyType::TrollWeak}};
  saved.state = Portal::State::Closed;
  portal->ApplyData(saved);
  const std::vector<EnemyBlueprint> kept = portal->RetrieveData().As<PortalData>().spawnQueue;
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].type, EnemyType::TrollWeak);
  EXPECT_EQ(kept[1].type, EnemyType::TrollWeak);

  saved.spawnQueue = {EnemyBlueprint{EnemyType::Ogre}, EnemyBlueprint{EnemyType(99)}};
  saved.state = Portal::State::Open;
  const Ref<Portal> other = world.Spawn<Portal>("Prefabs/Enemies/Portal", -20.f);
  RunFrames();
  other->ApplyData(saved);  // which names each kind that it drops
  const LogCapture log;
  RunSeconds(2.f);
  EXPECT_TRUE(other->RetrieveData().As<PortalData>().spawnQueue.empty());
  EXPECT_FALSE(log.Contains("Unknown Enemy Type")) << "the open portal tried to make one";
}

}  // namespace
