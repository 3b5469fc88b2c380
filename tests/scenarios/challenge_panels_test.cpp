#include "common/scene/managers.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "flow/program_director.h"
#include "platform/stats/stats.h"
#include "realm/director.h"
#include "saves/global_save_data.h"
#include "support/scenario.h"
#include "ui/menu/menu.h"

namespace {

// A challenge for two, played alone, stops the world and asks for a second player for as long as none comes; the
// second player taking a pad at the prompt's split-screen button brings the world back.
TEST(TwoPlayersRequired, AMultiplayerChallengePlayedAloneAsksUntilASecondPlayerJoins) {
  GameDriver game(Scenario::InTestHome({.challenge = 1}));
  const auto prompt = [] {
    return Menu::InstExists() ? Menu::Inst()->FindChild("TwoPlayersRequired")->GetComponent<CanvasGroup>() : nullptr;
  };
  ASSERT_TRUE(game.RunUntil(
      [&] {
        if (ProgramDirector::state() == ProgramDirector::State::LoadingGlobalSaveData && GlobalSaveData::loaded()) {
          GlobalSaveData::loaded()->currentChallengePlayedInMultiplayer = true;
        }
        if (game.state() == GameState::WaitingForP2) return prompt() && prompt()->alpha > 0.99f;
        game.PressOnTowardsPlay();
        return false;
      },
      180.f));
  game.ReleaseKeys();

  game.Run(10.f);
  EXPECT_EQ(game.state(), GameState::WaitingForP2) << "it goes on asking while no one comes";
  EXPECT_EQ(Time::timeScale(), 0.f);
  EXPECT_GT(prompt()->alpha, 0.99f);
  EXPECT_FALSE(Managers::IsP2Active());
  if (const char* folder = std::getenv("HEARTHWARD_SHOTS"))
    game.TakePicture(Format("{0}/two-players-required.png", folder));

  Menu::Inst()->FindChild("TwoPlayersRequired/Box/Coop")->GetComponent<Button>()->Click();
  ASSERT_TRUE(game.RunUntil([&] { return Managers::IsP2Active() && game.state() == GameState::Playing; }, 20.f));
  game.Run(1.f);
  EXPECT_EQ(Time::timeScale(), 1.f);
  EXPECT_LT(prompt()->alpha, 0.01f);
}

// A crown reached in the middle of a challenge shows its panel over a world that stands still, for five seconds of
// real time, and then the world goes on. The panel has no buttons then, and the menu's selection does not move.
TEST(ChallengeRankUp, ARankReachedInPlayStopsTheWorldForFiveRealSeconds) {
  Scenario game({.challenge = 1});
  const Ref<CanvasGroup> panel = Menu::Inst()->FindChild("RankUp")->GetComponent<CanvasGroup>();
  const std::shared_ptr<int> moves = game.CountMoves();
  game.managers()->stats->SetStat(Stat::ChallengeRankP1, 1.f);
  const double reached = Time::realTimeAsDouble();
  ASSERT_TRUE(game.RunUntil([&] { return panel->alpha > 0.99f; }, 2.f));
  EXPECT_EQ(Time::timeScale(), 0.f);
  const float clock = game.managers()->director->currentTime();
  game.Run(2.f);
  EXPECT_EQ(game.managers()->director->currentTime(), clock) << "the world stands while the crown is shown";

  ASSERT_TRUE(game.RunUntil([] { return Time::timeScale() == 1.f && !Menu::IsMenuShown(); }, 10.f));
  EXPECT_NEAR(Time::realTimeAsDouble() - reached, 5.0 + 0.6, 0.7) << "five seconds, and the panel's fades";
  EXPECT_LT(panel->alpha, 0.01f);
  EXPECT_EQ(game.managers()->stats->GetInt(Stat::DisplayedChallengeRankP1), 1);
  game.Run(1.f);
  EXPECT_GT(game.managers()->director->currentTime(), clock);
  EXPECT_EQ(*moves, 0) << "the selection stays where it was: the panel shows no buttons in play";
}

}  // namespace
