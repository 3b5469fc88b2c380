// How an island's run ends for the player: the loss of the crown, and what follows it.
#include "citizens/beggar.h"
#include "citizens/character.h"
#include "common/scene/managers.h"
#include "engine/canvas/text.h"
#include "flow/game.h"
#include "platform/stats/stats.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "support/scenario.h"
#include "ui/ingame/interface_overlay.h"
#include "ui/menu/credits.h"
#include "units/droppables/coin.h"
#include "units/wallet/wallet.h"
#include "world/level/level_config.h"

/// Ends the reign as it is switched off, as a thief does whose loot goes with it when the island is unloaded.
class ReignEnderOnTheWayOut : public Component {
 public:
  void OnDisable() override {
    if (Managers::InstExists()) Managers::Inst()->game->Lose(false);
  }
};

REFLECT(ReignEnderOnTheWayOut, Component) {}

namespace {

// After a loss outside a cave the game saves, and the notice comes ten seconds later; Pay is heard three seconds after
// the notice. The next reign begins on the first island at the fifth hour.
TEST(Loss, TheNoticeFollowsTheSaveAndThePlayerTheNoticeAndTheNextReignBeginsAtDawnOnTheFirstIsland) {
  Scenario game;
  CampaignSaveData::current()->currentLand = 0;
  std::optional<float> saved;
  Log::OnEntry().Subscribe(&saved, [&](const Log::Entry& entry) {
    if (!saved && entry.message.starts_with("IslandSaveData Save, Success")) saved = Time::time();
  });
  const Ref<Text> notice = game.managers()->game->interfaceOverlay->FindChild("Result")->GetComponent<Text>();
  game.managers()->game->Lose(false);
  ASSERT_TRUE(game.RunUntil([&] { return notice->activeInHierarchy() && notice->crossFadedAlpha() > 0.f; }, 30.f));
  const float noticed = Time::time();
  Log::OnEntry().UnsubscribeAll(&saved);
  ASSERT_TRUE(saved);
  EXPECT_NEAR(noticed - *saved, 10.f, 0.1f);

  game.Run(2.8f);
  game.Tap(KeyCode::S);
  game.Run(0.1f);
  EXPECT_EQ(game.state(), GameState::Loss) << "too soon";
  game.Run(0.3f);
  game.Tap(KeyCode::S);
  ASSERT_TRUE(game.RunUntil([&] { return game.state() != GameState::Loss; }, 0.5f));

  ASSERT_TRUE(
      game.RunUntil([&] { return game.state() == GameState::Intro || game.state() == GameState::Playing; }, 120.f));
  EXPECT_EQ(CampaignSaveData::current()->currentLand, 0);
  EXPECT_EQ(CampaignSaveData::current()->reign, 1);
  EXPECT_NEAR(game.managers()->director->currentTime(), 5.f, 0.1f);
}

// The heir's first coins are left with the old subjects, and a vagrant is none: it lives outside the realm and keeps a
// coin it is given for ever. A realm that had only vagrants left finds its coins on the ground for the heir instead of
// in their purses, where a whole campaign's later reigns began with nothing, one after the other.
TEST(Loss, TheHeirsFirstCoinsGoToNoVagrant) {
  Scenario game;
  CampaignSaveData::current()->currentLand = 0;
  const auto lying = [] {
    int coins = 0;
    for (const Ref<Coin>& coin : Scenes::FindComponents<Coin>()) coins += !coin->isGem && !coin->pickedUp();
    return coins;
  };
  const float camp = game.managers()->dominion->campfirePosition;
  for (const float x : {camp + 3.f, camp - 4.f, camp + 20.f}) game.Spawn("Prefabs/Characters/Beggar", x);
  game.Run(1.f);
  const int before = lying();
  game.managers()->game->Lose(false);
  ASSERT_TRUE(game.RunUntil([&] { return game.state() == GameState::Loss; }, 30.f));
  game.Run(14.f);  // the save, then the notice
  game.Tap(KeyCode::S);
  ASSERT_TRUE(
      game.RunUntil([&] { return game.state() == GameState::Intro || game.state() == GameState::Playing; }, 120.f));
  ASSERT_EQ(CampaignSaveData::current()->reign, 1);
  ASSERT_FALSE(game.managers()->dominion->beggars().empty());
  game.Run(1.f);
  int kept = 0;
  for (const Ref<Beggar>& vagrant : game.managers()->dominion->beggars()) {
    kept += vagrant->GetComponent<Character>()->wallet->coins();
  }
  EXPECT_EQ(kept, 0) << "the vagrants keep the heir's coins";
  EXPECT_GE(lying(), before + game.managers()->game->currentLevelConfig->startingCoins) << "no coins for the heir";
}

class GreedDefeat : public testing::TestWithParam<bool> {};

// Beating the greed with the crown kept secures the island, shows the statistics and gives the island back to play;
// on the last island to be secured the credits roll.
TEST_P(GreedDefeat, SecuresTheIslandAndPlayGoesOnWithTheCreditsAfterTheLast) {
  const bool isLast = GetParam();
  Scenario game;
  CampaignSaveData& campaign = *CampaignSaveData::current();
  const int land = campaign.currentLand;
  for (int other = 0; isLast && other < campaign.MaxIslands(); ++other)
    if (other != land) campaign.SetIslandSecured(other);
  bool rolled = false;
  game.OnFrame.Subscribe(&game, [&] { rolled |= Credits::InstExists() && Credits::Inst()->playing(); });
  game.managers()->game->DefeatGreed(false);
  ASSERT_TRUE(game.RunUntil([&] { return game.state() == GameState::GreedDefeat; }, 5.f));
  if (isLast) {
    ASSERT_TRUE(game.RunUntil([&] { return rolled; }, 200.f)) << "no credits";
    game.Run(12.f);
    game.Show("credits-after-the-last-island");
  }
  ASSERT_TRUE(game.RunUntilPlaying(isLast ? 300.f : 120.f)) << "it is in " << Format("{0}", game.state());
  EXPECT_EQ(game.state(), GameState::Playing);
  EXPECT_TRUE(campaign.IsIslandSecured(land));
  EXPECT_TRUE(game.managers()->stats->GetBool(Stat::Won));
  EXPECT_EQ(rolled, isLast);
  EXPECT_EQ(campaign.reign, 0) << "the crown was kept";
}

// A loss that comes while the island is being unloaded, on the way to another, is of no island: the game goes on to the
// next one as it was going, and the reign is not lost.
TEST(Loss, ThatComesWhileTheIslandIsUnloadedIsIgnored) {
  Scenario game;
  Spawn("{components: {ReignEnderOnTheWayOut: {}}}");
  game.managers()->game->Reload();
  ASSERT_TRUE(game.RunUntil([&] { return !game.isPlaying(); }, 5.f));
  ASSERT_TRUE(game.RunUntilPlaying(120.f)) << "it is in " << Format("{0}", game.state());
  EXPECT_EQ(CampaignSaveData::current()->reign, 0);
  EXPECT_EQ(game.managers()->stats->GetInt(Stat::TimesLost), 0);
}

// The same at the end of a challenge, whose campaign is gone by the time the island is unloaded.
TEST(Loss, ThatComesAsAnEndedChallengeIsUnloadedIsIgnored) {
  Scenario game({.challenge = 1});
  Spawn("{components: {ReignEnderOnTheWayOut: {}}}");
  game.managers()->game->OnChallengeEnd();
  ASSERT_TRUE(game.RunUntil([&] { return game.state() == GameState::ChallengeEnd; }, 5.f));
  ASSERT_TRUE(game.RunUntilPlaying(300.f)) << "it is in " << Format("{0}", game.state());
}

INSTANTIATE_TEST_SUITE_P(Islands, GreedDefeat, testing::Bool(),
                         [](const auto& last) { return last.param ? "TheLast" : "NotTheLast"; });

}  // namespace
