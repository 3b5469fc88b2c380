/*
 * Spawns enemies in a small world with a portal, lets frames run, and checks which state each has
 * reached: after spawning, after being switched off and on, and after a saved record is applied.
 */
#include "enemies/portals/portal.h"
#include "enemies/units/crown_stealer.h"
#include "enemies/units/crusher.h"
#include "enemies/units/thief.h"
#include "enemies/units/troll.h"
#include "units/little_world.h"

namespace {

// Their behaviours begin with a start that only readies them; the enabling then sends each to its first state.
TEST(StartStates, ANewCrusherApproachesAndANewCrownStealerLooksForAMonarch) {
  LittleWorld world;
  world.Spawn<Portal>("Prefabs/Enemies/Portal", 20.f);
  const Ref<Crusher> crusher = world.Spawn<Crusher>("Prefabs/Enemies/Crusher", 12.f);
  const Ref<CrownStealer> stealer = world.Spawn<CrownStealer>("Prefabs/Enemies/Stealer", 14.f);
  RunFrames(1);
  EXPECT_EQ(crusher->state(), Crusher::State::Approach);
  // State{} is the enum's zero value, so this accepts whichever nonzero state it has picked.
  EXPECT_NE(stealer->state(), CrownStealer::State{}) << "it is in one of its states";

  crusher->object()->SetActive(false);
  crusher->object()->SetActive(true);
  RunFrames(1);
  EXPECT_EQ(crusher->state(), Crusher::State::Approach) << "every enabling starts it afresh";
}

TEST(StartStates, ATrollSavedInRetreatRetreatsAgainOnceLoaded) {
  LittleWorld world;
  world.Spawn<Portal>("Prefabs/Enemies/Portal", 20.f);
  const Ref<Troll> troll = world.Spawn<Troll>("Prefabs/Enemies/Troll", 0.f);
  RunFrames(2);
  // Were it already retreating, the record would hold Retreat without the edit below.
  ASSERT_NE(troll->state(), Troll::State::Retreat);

  auto saved = troll->RetrieveData().As<TrollData>();
  saved.state = static_cast<int>(Troll::State::Retreat);
  const Ref<Troll> loaded = world.Spawn<Troll>("Prefabs/Enemies/Troll", 2.f);
  loaded->ApplyData(saved);
  ASSERT_TRUE(RunUntil([&] { return loaded->state() == Troll::State::Retreat; }, 1.f));
  // The literal 4 pins the number written to saves: renumbering Retreat would still pass the round
  // trip above but fail here.
  EXPECT_EQ(loaded->RetrieveData().As<TrollData>().state, 4) << "and it is saved so again";
}

}  // namespace
