#include <optional>

#include "citizens/pets/dog.h"
#include "common/scene/managers.h"
#include "enemies/units/troll.h"
#include "engine/canvas/canvas_group.h"
#include "engine/render/material.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "platform/stats/stats.h"
#include "saves/campaign_save_data.h"
#include "saves/global_save_data.h"
#include "scenarios/days.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "ui/menu/menu.h"
#include "units/damageable.h"
#include "units/droppables/droppable.h"
#include "world/challenge/challenge_data.h"
#include "world/challenge/challenge_holder.h"

namespace {

ChallengeRank ReachedRank(int player) {
  return ChallengeRank(Managers::Inst()->stats->GetInt(player ? Stat::ChallengeRankP2 : Stat::ChallengeRankP1));
}

// Skull Island's crowns ask for days alone: the fifteenth brings silver and the thirtieth gold, each shown, kept as the
// best of that challenge and worn in its colour.
TEST(ChallengeCrowns, SkullIslandsSilverAndGoldComeWithTheDays) {
  Road road;
  std::optional<Scenario> game = Launch(road, {.challenge = 1});
  if (!game) ROAD_ENDS(road);
  game->monarch()->damageable->invulnerable = true;
  game->SetCoins(40);
  const Ref<ChallengeHolder> holder = ChallengeHolder::Inst();
  for (const auto& [day, rank] : {std::pair{15, ChallengeRank::Silver}, {30, ChallengeRank::Gold}}) {
    SCOPED_TRACE(Format("day {0}", day));
    ASSERT_TRUE(SkipToDay(*game, day - 1));
    EXPECT_LT(ReachedRank(0), rank) << "not the day before";
    ASSERT_TRUE(SkipToDay(*game, day));
    EXPECT_EQ(ReachedRank(0), rank);
    EXPECT_EQ(ChallengeRank(game->managers()->stats->GetInt(Stat::DisplayedChallengeRankP1)), rank) << "it was shown";
    EXPECT_EQ(CampaignSaveData::current()->challengeRank, rank);
    EXPECT_EQ(GlobalSaveData::loaded()->GetHighestRankForChallenge(1, false), rank);
    EXPECT_EQ(holder->crownMaterialP1->GetColor("_RecolorA"), holder->GetConfigForChallengeRank(rank).crownColor);
    EXPECT_EQ(game->state(), GameState::Playing);
    game->Run(1.f);
    game->Show(Format("challenge-skull-day-{0}", day));
  }
  ROAD_ENDS(road);
}

// On the Dire island a troll that runs off with the wolf's cub, out of the monarch's reach, ends the run at once:
// the challenge is over, whatever the crowns.
TEST(ChallengeCrowns, OnTheDireIslandACubCarriedOffEndsTheRun) {
  Road road;
  std::optional<Scenario> game = Launch(road, {.challenge = 3});
  if (!game) ROAD_ENDS(road);
  ASSERT_EQ(ChallengeData::Current()->challengeType, ChallengeData::ChallengeType::DireIsland);
  game->monarch()->damageable->invulnerable = true;
  const Ref<Dog> cub = game->Nearest<Dog>();
  ASSERT_TRUE(cub) << "the run begins with the cub";
  game->Run(2.f);
  EXPECT_EQ(game->state(), GameState::Playing);

  // A troll comes up beside the cub while the monarch is away.
  game->Teleport(cub->x() - 14.f);
  const Ref<Troll> troll = game->Spawn("Prefabs/Enemies/Troll", cub->x())->GetComponent<Troll>();
  ASSERT_TRUE(game->RunUntil([&] { return troll->loot() == cub->GetComponent<Droppable>(); }, 5.f))
      << "the troll takes the cub; it is at " << troll->x() << " and the cub at " << cub->x();
  ASSERT_TRUE(game->RunUntil([&] { return game->state() != GameState::Playing; }, 20.f))
      << "the cub is at " << cub->x() << ", the monarch at " << game->monarch()->x();
  EXPECT_EQ(game->state(), GameState::Loss) << "the run is lost";
  ASSERT_TRUE(game->RunUntil(
      [&] {
        game->PressOnTowardsPlay();  // through the mourning of the lost run
        return game->state() == GameState::ChallengeEnd;
      },
      60.f))
      << Format("it is in {0}", game->state());
  const Ref<CanvasGroup> panel = Menu::Inst()->FindChild("RankUp")->GetComponent<CanvasGroup>();
  EXPECT_TRUE(game->RunUntil([&] { return panel->alpha > 0.99f; }, 10.f)) << "the challenge's last panel";
  EXPECT_EQ(CampaignSaveData::current()->challengeRank, ChallengeRank::None);
  game->Show("challenge-dire-cub-carried-off");
  ROAD_ENDS(road);
}

}  // namespace
