#include "citizens/beggar.h"
#include "citizens/peasant.h"
#include "enemies/waves/difficulty_data.h"
#include "engine/core/time.h"
#include "monarch/player.h"
#include "platform/rich_presence.h"
#include "platform/stats/achievement_manager.h"
#include "platform/stats/stats.h"
#include "saves/campaign_save_data.h"
#include "saves/saved_record.h"
#include "scenarios/road.h"
#include "ui/menu/menu.h"
#include "units/droppables/coin.h"

namespace {

Stats& Statistics(Scenario& game) { return *game.managers()->stats; }

// The counts of characters follow the counts of each kind: a vagrant is one more, and his trade changes only his kind.
TEST(Statistics, AVagrantCountsAsOneMoreCharacterAndRecruitingHimChangesNoTotal) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Stats& stats = Statistics(*game);
  const int friendly = stats.GetInt(Stat::FriendlyCharacters), total = stats.GetInt(Stat::TotalCharacters);
  const int peasants = stats.GetInt(Stat::Peasants);

  const float x = game->monarch()->x() + 6.f;
  game->Spawn("Prefabs/Characters/Beggar", x);
  game->Run(0.5f);
  EXPECT_EQ(stats.GetInt(Stat::FriendlyCharacters), friendly + 1);
  EXPECT_EQ(stats.GetInt(Stat::TotalCharacters), total + 1);

  game->Spawn("Prefabs/Objects/Coin", x + 0.5f)->GetComponent<Coin>()->droppedBy = DropType::Player;
  ASSERT_TRUE(game->RunUntil([&] { return stats.GetInt(Stat::Peasants) == peasants + 1; }, 30.f));
  EXPECT_EQ(stats.GetInt(Stat::FriendlyCharacters), friendly + 1);
  EXPECT_EQ(stats.GetInt(Stat::TotalCharacters), total + 1);
  ROAD_ENDS(road);
}

// The island's record holds every statistic but the trees; a new island's statistics start afresh but for those that
// follow the campaign.
TEST(Statistics, TheIslandKeepsItsOwnAndTheCampaignCarriesItsOwnToTheNextIsland) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  Stats& stats = Statistics(*game);
  const SavedRecord record = stats.RetrieveData();
  const auto& users = record.As<PlatformSpecificStatsData>().userSpecificData;
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(users[0].Stats.pairs.size(), 172u);
  EXPECT_EQ(users[0].UserId, Stats::ObtainUserId());

  stats.SetStat(Stat::MoneyCollected, 40.f);
  stats.SetStat(Stat::BowsBought, 3.f);
  // As the next island's registry prepares its own.
  stats.Init();
  stats.OnLevelLoaded();
  EXPECT_EQ(stats.GetInt(Stat::MoneyCollected), 40);
  EXPECT_EQ(stats.GetInt(Stat::BowsBought), 0);
  ROAD_ENDS(road);
}

// A listener that raises what it was told of once more.
Stats* relisted = nullptr;
void CountTwice(Stat stat) {
  if (stat == Stat::MoneyCollected && relisted->GetInt(Stat::MoneyCollected) == 40) relisted->Increment(stat);
}

// What the campaign carries is the table's last word, also when a listener changed it again; a text that is not a plain
// number carries nothing, and a list that stops short is made long enough.
TEST(Statistics, TheCampaignCarriesWhatAListenerLeftAndOnlyPlainNumbers) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  Stats& stats = Statistics(*game);
  std::vector<std::string>& texts = CampaignSaveData::current()->persistentStats;
  relisted = &stats;
  Stats::OnStatChanged.Subscribe(&CountTwice);
  stats.SetStat(Stat::MoneyCollected, 40.f);
  Stats::OnStatChanged.Unsubscribe(&CountTwice);
  EXPECT_EQ(stats.GetInt(Stat::MoneyCollected), 41);
  EXPECT_EQ(texts.at(5), "41");

  const std::pair<const char*, float> readings[] = {{" 7 ", 7.f},   {"+7", 7.f},  {"-2.5", -2.5f}, {"1e2", 100.f},
                                                    {"++7", 0.f},   {"+ 7", 0.f}, {"+-7", 0.f},    {"7 7", 0.f},
                                                    {"seven", 0.f}, {"inf", 0.f}, {"", 0.f}};
  for (const auto& [text, value] : readings) {
    texts.at(5) = text;
    stats.OnLevelLoaded();
    EXPECT_EQ(stats.GetStat(Stat::MoneyCollected), value) << '"' << text << '"';
  }

  // A campaign file whose list stops short of the statistic takes it all the same.
  texts.resize(3);
  stats.SetStat(Stat::MoneyCollected, 12.f);
  ASSERT_GT(texts.size(), 5u);
  EXPECT_EQ(texts[5], "12");
  ROAD_ENDS(road);
}

std::vector<std::string> unlocked;
void Announced(Ref<Achievement> achievement) { unlocked.push_back(achievement->name()); }

TEST(Achievements, AreAnnouncedOncePerIslandAndNeverOnAPeacefulOne) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  Stats& stats = Statistics(*game);
  AchievementManager& achievements = *game->managers()->achievements;
  AchievementManager::OnAchievementUnlocked.Subscribe(&Announced);

  stats.SetStat(Stat::Day, 9.f);
  EXPECT_TRUE(unlocked.empty());
  stats.SetStat(Stat::Day, 10.f);
  stats.SetStat(Stat::Day, 11.f);
  EXPECT_THAT(unlocked, testing::ElementsAre("TenDays"));

  achievements.Init();  // the next island
  stats.SetStat(Stat::Day, 12.f);
  EXPECT_THAT(unlocked, testing::ElementsAre("TenDays", "TenDays"));

  achievements.Init();
  unlocked.clear();
  CampaignSaveData::current()->difficultyLevel = DifficultyLevel::Peaceful;
  stats.SetStat(Stat::Day, 13.f);
  stats.SetStat(Stat::DestroyedPortals, 1.f);
  EXPECT_TRUE(unlocked.empty());
  ROAD_ENDS(road);
}

/// A presence service that answers at once, and keeps the time of each send.
class PresenceRecorder final : public IRichPresencePlatformInterface {
 public:
  void Init() override {}
  void SetRichPresence(RichPresence& presence, const RichPresence::RichPresenceData& data) override {
    sends.push_back({Time::realTimeAsDouble(), data.locID});
    if (!answerLater) presence.RichPresenceResponse(false);
  }

  std::vector<std::pair<double, std::string>> sends;
  bool answerLater = false;
};

TEST(Presence, IsSentAtMostOnceInTwentySecondsHoweverOftenTheMenuOpens) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const auto recorder = std::make_shared<PresenceRecorder>();
  game->managers()->richPresence->SetPlatformInterface(recorder);

  for (int i = 0; i < 8; ++i) {
    game->Tap(KeyCode::Tab);
    game->Run(3.f);
  }
  game->Run(25.f);
  ASSERT_GE(recorder->sends.size(), 1u);
  for (size_t i = 1; i < recorder->sends.size(); ++i)
    EXPECT_GE(recorder->sends[i].first - recorder->sends[i - 1].first, 19.9) << i;
  EXPECT_LE(recorder->sends.size(), 3u);
  ROAD_ENDS(road);
}

// A presence that the platform failed to set is sent again, though the player's state has not changed.
TEST(Presence, AFailedSendIsTriedAgainWhenTheStateStaysTheSame) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const auto recorder = std::make_shared<PresenceRecorder>();
  recorder->answerLater = true;
  game->managers()->richPresence->SetPlatformInterface(recorder);

  game->Tap(KeyCode::Tab);
  ASSERT_TRUE(game->RunUntil([&] { return !recorder->sends.empty(); }, 30.f));
  game->Run(1.f);
  game->managers()->richPresence->RichPresenceResponse(true);
  game->Run(45.f);
  ASSERT_GE(recorder->sends.size(), 2u) << "the failed send is repeated";
  EXPECT_EQ(recorder->sends[1].second, recorder->sends[0].second);
  EXPECT_GE(recorder->sends[1].first - recorder->sends[0].first, 19.9);
  ROAD_ENDS(road);
}

}  // namespace
