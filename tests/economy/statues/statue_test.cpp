#include "economy/statues/statue.h"

#include "economy/economy_world.h"
#include "economy/statues/time_statue.h"
#include "economy/statues/timed_statue.h"
#include "enemies/waves/enemy_manager.h"
#include "engine/render/text_mesh.h"
#include "monarch/player.h"
#include "net/byte_buffer.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "saves/island_save_data.h"
#include "saves/saved_record.h"
#include "support/scenario.h"

namespace {

// The braziers need the island's light, which the little world has not got.
class Statues : public testing::Test {
 protected:
  static CampaignSaveData& Campaign() { return *CampaignSaveData::current(); }

  EconomyWorld world;
};

TEST_F(Statues, GemsWakeAStatueAndCoinsThenBlessTheWholeCampaign) {
  Campaign().SetDeityStatus(Deity::Farmer, DeityStatus::GemLocked);
  const Ref<Statue> statue = EconomyWorld::Place<Statue>(
      "{extends: Prefabs/Buildings and Interactive/StatueFarmer, remove: [./FireLeft, ./FireRight]}", 4.f);
  ASSERT_TRUE(statue->needsGems);
  statue->Pay();
  EXPECT_EQ(statue->deityStatus(), DeityStatus::CoinLocked);
  EXPECT_FALSE(statue->needsGems);
  EXPECT_EQ(statue->price, statue->coinPrice);
  ASSERT_TRUE(statue->CanPay(nullptr));

  statue->Pay();
  EXPECT_EQ(CampaignSaveData::GetDeityStatus(Deity::Farmer), DeityStatus::Activated);
  EXPECT_FALSE(statue->CanPay(nullptr));
  RunSeconds(2.f);

  const Ref<Statue> elsewhere = EconomyWorld::Place<Statue>(
      "{extends: Prefabs/Buildings and Interactive/StatueFarmer, remove: [./FireLeft, ./FireRight]}", 30.f);
  EXPECT_FALSE(elsewhere->CanPay(nullptr)) << "the same deity on another island is already awake";
}

TEST_F(Statues, ATimedBlessingCountsItsDaysDownToNothingAndNoFurther) {
  // Only the statue is to hear the mornings here: the waves have no island to come to.
  Managers::Inst()->dominion->OnDayStart.UnsubscribeAll(Managers::Inst()->enemies);
  Campaign().SetDeityStatus(Deity::Knight, DeityStatus::GemLocked);
  const Ref<TimedStatue> statue = EconomyWorld::Place<TimedStatue>(
      R"({extends: "Prefabs/Buildings and Interactive/StatueKnight", remove: [./FireLeft, ./FireRight],
          components: {TimedStatue: {replaces: Statue, price: 5, needsGems: false, coinPrice: 5, _expiresAfterDays: 2,
                                     _textMesh: ./Days}},
          children: [{name: Days, position: [0, 0.4, -0.01], components: {TextMesh: {text: ""}}}]})",
      4.f);
  EXPECT_EQ(statue->deityStatus(), DeityStatus::CoinLocked) << "there is no gem stage";
  statue->Pay();
  EXPECT_EQ(CampaignSaveData::GetDeityStatus(Deity::Knight), DeityStatus::Activated);
  const Ref<TextMesh> days = statue->GetComponentInChildren<TextMesh>();
  ASSERT_TRUE(days);
  EXPECT_EQ(days->text, "III");
  Managers::Inst()->dominion->OnDayStart();
  EXPECT_EQ(days->text, "II");

  Campaign().SetDeityStatus(Deity::Knight, DeityStatus::CoinLocked);
  Managers::Inst()->dominion->OnDayStart();
  Managers::Inst()->dominion->OnDayStart();
  EXPECT_EQ(days->text, "");
  EXPECT_EQ(statue->deityStatus(), DeityStatus::CoinLocked);
}

TEST_F(Statues, TheHourglassCountsDownFromTheCastleAndCoinsAddDaysUpToItsSize) {
  const Ref<TimeStatue> hourglass = EconomyWorld::Place<TimeStatue>(
      "{extends: Prefabs/Buildings and Interactive/TimeStatue, remove: [./FireLeft, ./FireRight]}", 4.f);
  EXPECT_FALSE(hourglass->CanPay(nullptr)) << "nothing counts before the castle";
  Dominion& realm = *Managers::Inst()->dominion;
  realm.OnDayEnd();
  EXPECT_EQ(hourglass->daysRemaining, 6);

  realm.OnCastleBuilt();
  EXPECT_EQ(hourglass->status, TimeStatue::Status::Activated);
  realm.OnDayEnd();
  realm.OnDayEnd();
  EXPECT_EQ(hourglass->daysRemaining, 4);

  while (hourglass->CanPay(nullptr)) hourglass->Pay();
  EXPECT_EQ(hourglass->daysRemaining, int(hourglass->chargeSprites.size()));
  const auto saved = hourglass->RetrieveData().As<TimeStatueData>();
  EXPECT_EQ(saved.status, TimeStatue::Status::Activated);
  EXPECT_EQ(saved.daysRemaining, hourglass->daysRemaining);
}

TEST_F(Statues, AnHeirFindsTheSpentHourglassTurnedOverAndTheEndlessNightLifted) {
  // The records of an island whose sand ran out, and of the endless night that followed.
  const SavedRecord spent = TimeStatueData{TimeStatue::Status::Destroyed, 0};
  const SavedRecord night = EnemyManagerData{.retaliationsQueued = 5, .isEndlessNight = true};
  EnemyManager& enemies = *Managers::Inst()->enemies;
  IslandSaveData& island = *IslandSaveData::loaded();
  Campaign().reign = 2;

  // Reloaded in the reign that let the sand run out, the night goes on.
  island.lastPlayedReign = 2;
  enemies.ApplyData(night);
  EXPECT_TRUE(enemies.isEndlessNight);
  enemies.StopEndlessNight();

  // An heir's reign finds it over, and the hourglass full again once his castle stands.
  island.lastPlayedReign = 1;
  const Ref<TimeStatue> hourglass = EconomyWorld::Place<TimeStatue>(
      "{extends: Prefabs/Buildings and Interactive/TimeStatue, remove: [./FireLeft, ./FireRight]}", 4.f);
  enemies.ApplyData(night);
  hourglass->ApplyData(spent);
  EXPECT_FALSE(enemies.isEndlessNight);
  EXPECT_EQ(hourglass->status, TimeStatue::Status::CastleBuildLocked);
  EXPECT_EQ(hourglass->daysRemaining, 6);
  Managers::Inst()->dominion->OnCastleBuilt();
  EXPECT_EQ(hourglass->status, TimeStatue::Status::Activated) << "the heir's castle starts the sand again";
  EXPECT_TRUE(hourglass->CanPay(nullptr));
}

/// What a catch-up of the host's that holds those numbers reads as.
template <class... Numbers>
Bytes CatchUpOf(Numbers... numbers) {
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(numbers...);
  return Bytes(ByteBuffer::Written().begin(), ByteBuffer::Written().end());
}

// The host's word on a statue names a status that a statue has, or it is dropped whole: the statue looks as it did.
TEST_F(Statues, ACatchUpWithAStatusThatNoStatueHasLeavesItAsItWas) {
  Campaign().SetDeityStatus(Deity::Farmer, DeityStatus::CoinLocked);
  const Ref<Statue> statue = EconomyWorld::Place<Statue>(
      "{extends: Prefabs/Buildings and Interactive/StatueFarmer, remove: [./FireLeft, ./FireRight]}", 4.f);
  ASSERT_FALSE(statue->charges.empty());
  const Ref<SpriteRendererFX> rune = statue->charges.back();
  ASSERT_FALSE(rune->object()->activeSelf());
  for (const int status : {-1, 3}) {
    const LogCapture log;
    statue->ApplyCatchupData(CatchUpOf(status));
    EXPECT_TRUE(log.Contains("Dropped the catch-up data")) << status;
    EXPECT_FALSE(rune->object()->activeSelf()) << status;
  }
  statue->ApplyCatchupData(CatchUpOf(int(DeityStatus::Activated)));
  EXPECT_TRUE(rune->object()->activeSelf());
}

// So is the host's word on the hourglass: its status and its days stay as they were.
TEST_F(Statues, ACatchUpWithAStatusThatNoHourglassHasLeavesItAsItWas) {
  const Ref<TimeStatue> hourglass = EconomyWorld::Place<TimeStatue>(
      "{extends: Prefabs/Buildings and Interactive/TimeStatue, remove: [./FireLeft, ./FireRight]}", 4.f);
  for (const int status : {-1, 3}) {
    const LogCapture log;
    hourglass->ApplyCatchupData(CatchUpOf(status, 4));
    EXPECT_TRUE(log.Contains("Dropped the catch-up data")) << status;
    EXPECT_EQ(hourglass->status, TimeStatue::Status::CastleBuildLocked) << status;
    EXPECT_EQ(hourglass->daysRemaining, 6) << status;
  }
  hourglass->ApplyCatchupData(CatchUpOf(int(TimeStatue::Status::Activated), 4));
  EXPECT_EQ(hourglass->status, TimeStatue::Status::Activated);
  EXPECT_EQ(hourglass->daysRemaining, 4);
}

// An hourglass saved with less than no days left has run out, as one saved with none: the island comes back under the
// endless night.
TEST(Hourglass, SavedWithLessThanNoDaysHasRunOut) {
  Scenario game;
  const Ref<TimeStatue> hourglass =
      game.Spawn("Prefabs/Buildings and Interactive/TimeStatue", game.monarch()->x() + 6.f)->GetComponent<TimeStatue>();
  const EnemyManager& enemies = *game.managers()->enemies;
  ASSERT_FALSE(enemies.isEndlessNight);
  hourglass->ApplyData(TimeStatueData{TimeStatue::Status::Activated, -3});
  EXPECT_EQ(hourglass->daysRemaining, 0);
  EXPECT_TRUE(enemies.isEndlessNight);
  EXPECT_EQ(hourglass->RetrieveData().As<TimeStatueData>().daysRemaining, 0);
}

}  // namespace
