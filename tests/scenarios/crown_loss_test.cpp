#include <optional>

#include "common/scene/pool_helpers.h"
#include "flow/cinematics/cinematic_manager.h"
#include "flow/game.h"
#include "routine/routine.h"
#include "scenarios/road.h"
#include "support/scenario.h"

namespace {

// While the crown is carried off into the cave, grit trickles from its roof; none of it is left once the scene ends.
TEST(CrownLossScene, GritTricklesFromTheCaveRoofAndIsGoneAfterwards) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const auto grit = [] {
    return std::ranges::count_if(Scenes::FindComponents<AnimPoolHelper>(), [](const Ref<AnimPoolHelper>& piece) {
      return piece->name().starts_with("CavePebble");
    });
  };
  (void)game->managers()->game->showCinematic->Start(CinematicSequenceID::CrownLoss, true);
  game->Run(7.f);
  EXPECT_GE(grit(), 2) << "Two pebbles a second, each falling for two";

  game->Run(20.f);
  EXPECT_FALSE(CinematicManager::Inst()->object()->childCount()) << "The scene is over";
  EXPECT_EQ(grit(), 0);
  ROAD_ENDS(road);
}

}  // namespace
