/*
 * Checks how deer choose their way of flight, how a shrub regains its birds and how a critter
 * fades after a death reported by a peer. Each test starts from SpawnRealm, which provides the
 * managers but switches off the world and the dominion. The deer tests therefore set the world's
 * bounds themselves before they spawn a deer. Results are read from positions, counts and
 * transparency after a stretch of run time.
 */
#include "common/scene/managers.h"
#include "common/units/util.h"
#include "engine/render/sprite_renderer.h"
#include "net/byte_buffer.h"
#include "realm/dominion.h"
#include "routine/events/skein_behaviour_time.h"
#include "support/testing.h"
#include "units/damageable.h"
#include "wildlife/birds_shrub.h"
#include "wildlife/critter.h"
#include "wildlife/deer.h"
#include "world/world.h"

namespace {

/// The managers that an animal asks for, which stand still: only the animals move.
void SpawnRealm() {
  SkeinBehaviourTime::CreateDefault();
  Spawn(R"(
components: {Managers: {}}
children:
  - {name: Stats, components: {Stats: {}}}
  - {name: CaveHelper, components: {CaveHelper: {}}}
  - {name: World, components: {World: {}}}
  - {name: Pools, components: {PoolManager: {}}}
  - {name: Dominion, components: {Dominion: {}}}
  - {name: GameLayer, tag: GameLayer}
)");
  const Managers& managers = *Managers::Inst();
  managers.world->setEnabled(false);
  managers.dominion->setEnabled(false);
}

TEST(Deer, NearTheEdgeOfTheWorldItRunsPastItsThreatTowardsTheMiddle) {
  SpawnRealm();
  World& world = *Managers::Inst()->world;
  // The deer at 56 has only 4 units left to the right edge at 60, and the hunter at 53 stands on
  // its inner side.
  world.worldBounds[Side::Left] = -60.f;
  world.worldBounds[Side::Right] = 60.f;
  const Ref<Deer> deer = Instantiate(Content::Load<Deer>("Prefabs/Wildlife/Deer"), {56.f, 1.f, 0.f});
  RunFrames(2);
  // A hunter further in would send it outwards, but the edge is too near.
  deer->RunAwayFrom(Spawn("{name: Hunter, position: [53, 1, 0]}"));
  ASSERT_TRUE(RunUntil([&] { return deer->isRunningAway(); }, 1.f));
  const float from = deer->x();
  RunSeconds(1.f);
  EXPECT_LT(deer->x(), from - 1.f);
}

TEST(Deer, AThreatWellAwaySendsItTheOtherWayAndAThreatTooCloseItDashesPast) {
  SpawnRealm();
  World& world = *Managers::Inst()->world;
  world.worldBounds[Side::Left] = -60.f;
  world.worldBounds[Side::Right] = 60.f;
  // Each pair holds the threat's place and the sign of the expected flight from 0. A threat at -3
  // sends the deer right, away from it; one at -2 is too close, so the deer runs left, past it.
  for (const auto& [threatX, way] : {std::pair{-3.f, 1.f}, std::pair{-2.f, -1.f}}) {
    const Ref<Deer> deer = Instantiate(Content::Load<Deer>("Prefabs/Wildlife/Deer"), {0.f, 1.f, 0.f});
    RunFrames(2);
    deer->RunAwayFrom(Spawn(Format("{{name: Hunter, position: [{0}, 1, 0]}}", threatX)));
    ASSERT_TRUE(RunUntil([&] { return deer->isRunningAway(); }, 1.f));
    RunSeconds(1.f);
    // Multiplying by the sign lets one check serve both directions: a deer at -1.5 with way -1
    // gives 1.5, which passes, while one that fled to the right would give a negative number.
    EXPECT_GT(deer->x() * way, 1.f) << threatX;
    // The deer is removed, and a frame run, so that the next pass starts with a single deer at 0.
    Destroy(deer->object());
    RunFrames(1);
  }
}

TEST(BirdsShrub, AScatteredShrubGetsItsFirstBirdBackAfterThreeIntervalsAndThenOneAnInterval) {
  SpawnRealm();
  const Ref<BirdsShrub> shrub =
      Spawn("{components: {BirdsShrub: {birdPrefab: Prefabs/Wildlife/Bird}}}")->GetComponent<BirdsShrub>();
  RunFrames(2);
  EXPECT_EQ(shrub->birdCount(), 6);
  shrub->ScatterBirds();
  EXPECT_EQ(shrub->birdCount(), 0);
  // With an interval of 30 s, the first bird is due at 90 s. The looks fall at 89 s with none, at
  // 91 s with one and at 121 s with two.
  RunSeconds(89.f);
  EXPECT_EQ(shrub->birdCount(), 0);
  RunSeconds(2.f);
  EXPECT_EQ(shrub->birdCount(), 1);
  RunSeconds(30.f);
  EXPECT_EQ(shrub->birdCount(), 2);
  // With no birds to scatter the shrub still rests as long.
  shrub->ScatterBirds();
  shrub->ScatterBirds();
  RunSeconds(89.f);
  EXPECT_EQ(shrub->birdCount(), 0);
}

}  // namespace

// The peer that sees a critter die hears the death with the damageable's bool, and lets it fade.
TEST(Critter, ADeathFromThePeerFadesIt) {
  SpawnRealm();
  const Ref<Critter> critter =
      Instantiate(Content::Load<Critter>("Prefabs/Wildlife/Critter"), {3.f, Util::GroundY, 0.f});
  ASSERT_TRUE(critter);
  // The buffer must be filled before the call below, because SetAnimation takes the bool that goes
  // with this animation from it and not from an argument.
  ByteBuffer::PrepReadBuffer(Bytes{1});  // true
  critter->SetAnimation(Damageable::APDie);
  RunSeconds(3.5f);
  // After 3.5 s the sprite must be all but fully transparent; the tolerance allows for a last
  // remnant of the fade.
  EXPECT_NEAR(critter->GetComponent<SpriteRenderer>()->alpha(), 0.f, 0.01f);
}
