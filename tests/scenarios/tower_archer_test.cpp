#include "realm/director.h"
#include "realm/dominion.h"
#include "scenarios/island_survey.h"
#include "support/relaunch.h"
#include "support/scenario.h"

// An archer who keeps a tower keeps it over a save: the next launch finds him up in his post, in the soldier's look.

namespace {

/// A tower by the eastern border, built, and manned at nightfall.
std::string ManTheTower(GameDriver& game) {
  RaiseATowerAndItsArchers(game);
  game.managers()->director->AdvanceTimeTo(20.5f);
  const bool manned = game.RunUntil([] { return ArcherPosts().find("soldier") != std::string::npos; }, 60.f);
  EXPECT_TRUE(manned) << "an archer takes the post";
  game.Run(1.f);
  return manned && SaveAndWait(game) ? ArcherPosts() : "";
}

TEST(TowerArcher, AfterAReloadStandsInHisPostInTheSoldiersLook) {
  const std::string before = InAnotherLaunch(ManTheTower);
  ASSERT_THAT(before, testing::HasSubstr("as a soldier"));

  LogCapture log;
  Scenario game;
  EXPECT_EQ(log.Count("Invalid NetID"), 0) << "all that was saved comes back under its net id";
  EXPECT_EQ(ArcherPosts(), before) << "at once";
  game.Run(2.f);
  EXPECT_EQ(ArcherPosts(), before) << "and after a while";
  game.Teleport(game.managers()->dominion->campfirePosition + 10.f);
  game.Run(1.f);
  game.Show("tower archer reloaded");
}

}  // namespace
