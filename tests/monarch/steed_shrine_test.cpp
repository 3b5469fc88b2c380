#include "common/units/mover.h"
#include "economy/hermits/hermit.h"
#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "monarch/steeds/steed_spawn.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "saves/campaign_save_data.h"
#include "saves/saved_record.h"
#include "units/little_world.h"

namespace {

TEST(SteedShrine, APaidShrineGivesBirthToItsSteedWhichWaitsBeforeItWanders) {
  LittleWorld world;
  const Ref<SteedSpawn> shrine = world.Spawn<SteedSpawn>("Prefabs/Steeds/ShrineBear", 10.f);
  RunFrames();
  shrine->Pay();

  const auto newborn = [] {
    for (const Ref<Steed>& steed : Scenes::FindComponents<Steed>()) {
      if (steed->steedType == SteedType::Bear) return steed;
    }
    return Ref<Steed>();
  };
  ASSERT_TRUE(RunUntil([&] { return bool(newborn()); }, 5.f));
  const Ref<Steed> bear = newborn();
  EXPECT_EQ(bear->CurrentMode(), SteedMode::Free);
  EXPECT_TRUE(shrine->hasSpawned());

  const float bornAt = bear->x();
  RunSeconds(4.5f);
  EXPECT_NEAR(bear->x(), bornAt, 0.05f) << "It stands a while where it was born";
  ASSERT_TRUE(RunUntil([&] { return std::abs(bear->x() - bornAt) > 0.5f; }, 30.f)) << "and then wanders";

  // The likeness of the bear that waited by the stone went once it had reared, and its clip stopped.
  const Ref<SceneObject> figure = shrine->FindChild("Figure");
  EXPECT_FALSE(figure->GetComponent<SpriteRenderer>()->enabled());
  EXPECT_FALSE(figure->GetComponent<Animator>()->enabled());
}

struct Stabling {
  bool coop, paying;
};

// A steed that joins a stable lays its new price out for each monarch this peer shows and leaves each to choose it
// afresh, whether he only stood by it or was already paying.
TEST(SteedStable, LeavesEachMonarchToChooseItAgainAtTheStablesPrice) {
  for (const Stabling stabling : {Stabling{false, false}, Stabling{false, true}, Stabling{true, false}}) {
    SCOPED_TRACE(Format("co-op {0}, paying {1}", stabling.coop, stabling.paying));
    LittleWorld world;
    Managers::COOP_ENABLED = stabling.coop;
    Managers::Inst()->holder->coinIndicator =
        Content::Load<SceneObject>("Prefabs/UI/CoinIndicator")->GetComponent<SpriteRenderer>();
    const Ref<Player> one = world.SpawnMonarch(0.f);
    const Ref<Player> two = world.Spawn<Player>("Prefabs/Monarch/Monarch", -0.2f);
    two->playerId = 1;
    Managers::Inst()->dominion->playerTwo = two;
    const Ref<Steed> stag = world.Spawn<Steed>("Prefabs/Steeds/Stag", 0.3f);
    RunFrames();
    stag->price = 6;
    stag->Select(one);
    if (stabling.coop) stag->Select(two);
    if (stabling.paying) stag->setInteractingPlayer(one);

    stag->Stable(3);
    EXPECT_EQ(stag->price, 3);
    EXPECT_FALSE(stag->selectedByP1());
    EXPECT_FALSE(stag->selectedByP2());
    Managers::COOP_ENABLED = false;
  }
}

// Mounted again on the steed he rides, as when the partner's picture of him names that steed, a monarch keeps it, his
// passenger and its place in the campaign: it is no change of steed, even one that would replace the old.
TEST(SteedShrine, AMonarchMountedAgainOnHisOwnSteedKeepsItAndHisPassenger) {
  LittleWorld world;
  const Ref<Player> monarch = world.SpawnMonarch(0.f);
  const Ref<Steed> horse = monarch->steed();
  monarch->PickUpPassenger(world.Spawn<Hermit>("Prefabs/Characters/HermitHorse", 0.f), false);
  RunFrames();
  int changes = 0;
  monarch->OnSteedChange.Subscribe(monarch, [&changes] { ++changes; });
  monarch->Ride(horse, true, true);
  RunFrames();
  ASSERT_TRUE(horse) << "the steed under him was destroyed";
  EXPECT_EQ(monarch->steed(), horse);
  EXPECT_EQ(horse->CurrentMode(), SteedMode::Player);
  EXPECT_TRUE(monarch->passenger) << "the passenger was thrown off";
  EXPECT_EQ(changes, 0);
}

// Mounting a free steed leaves the old one free where it stood; taking one out of a stable puts the old one in its
// place, for 3 coins.
TEST(SteedShrine, AMountedSteedFreesTheOldOneAndAStabledOneTakesItsPlace) {
  LittleWorld world;
  const Ref<Player> monarch = world.SpawnMonarch(0.f);
  const Ref<Steed> horse = monarch->steed();
  const Ref<Steed> stag = world.Spawn<Steed>("Prefabs/Steeds/Stag", 0.5f);
  RunFrames();
  monarch->Ride(stag, false, false);
  RunSeconds(1.f);
  EXPECT_EQ(monarch->steed(), stag);
  ASSERT_TRUE(horse) << "The old steed stays on the island";
  EXPECT_EQ(horse->CurrentMode(), SteedMode::Free);
  EXPECT_NE(horse->object()->parent(), monarch->object());

  const Ref<Steed> bear = world.Spawn<Steed>("Prefabs/Steeds/Bear", 1.f);
  RunFrames();
  bear->SetMode(SteedMode::Stabled);
  bear->Stable(5);
  monarch->Ride(bear, false, false);
  EXPECT_EQ(monarch->steed(), bear);
  EXPECT_EQ(stag->CurrentMode(), SteedMode::Stabled) << "The stag takes the bear's place in the stable";
  EXPECT_EQ(stag->price, Steed::TamedPrice);

  // Both come back so from the island's file.
  const SavedRecord freeHorse = horse->RetrieveData(), stabledStag = stag->RetrieveData();
  const Ref<Steed> horseAgain = world.Spawn<Steed>("Prefabs/Steeds/Horse Regular", 5.f);
  const Ref<Steed> stagAgain = world.Spawn<Steed>("Prefabs/Steeds/Stag", 6.f);
  RunFrames();
  horseAgain->ApplyData(freeHorse);
  stagAgain->ApplyData(stabledStag);
  EXPECT_EQ(horseAgain->CurrentMode(), SteedMode::Free);
  EXPECT_EQ(stagAgain->CurrentMode(), SteedMode::Stabled);
  EXPECT_EQ(stagAgain->price, Steed::TamedPrice);
}

// A monarch who changes steeds again before the first has settled under him leaves that one standing where he got off
// it, not drawn on towards the seat of a rider it no longer has.
TEST(SteedShrine, ASteedLeftAsItIsMountedStaysWhereItWasLeft) {
  LittleWorld world;
  const Ref<Player> monarch = world.SpawnMonarch(0.f);
  const Ref<Steed> stag = world.Spawn<Steed>("Prefabs/Steeds/Stag", 0.5f);
  const Ref<Steed> bear = world.Spawn<Steed>("Prefabs/Steeds/Bear", 1.f);
  RunFrames();
  monarch->Ride(stag, false, false);
  RunFrames(3);
  monarch->Ride(bear, false, false);
  const Vector3 left = stag->position();
  RunSeconds(1.f);
  EXPECT_EQ(stag->CurrentMode(), SteedMode::Free);
  EXPECT_NEAR(stag->position().y, left.y, 0.05f) << "on the ground";
}

// On an island met for the first time, a shrine whose steed the campaign has freed elsewhere is spent but still
// stands whole; the island's own record of it is what hides it.
TEST(SteedShrine, OneSpentElsewhereStandsWholeUntilItsRecordSaysSo) {
  LittleWorld world;
  CampaignSaveData::current()->SetSteedStatus(SteedType::Bear, SteedPosition::Roaming);
  const Ref<SteedSpawn> shrine = world.Spawn<SteedSpawn>("Prefabs/Steeds/ShrineBear", 10.f);
  RunFrames(2);
  const Ref<SpriteRenderer> likeness = shrine->FindChild("Figure")->GetComponent<SpriteRenderer>();
  EXPECT_FALSE(shrine->CanPay(nullptr));
  EXPECT_TRUE(likeness->enabled());
  shrine->ApplyData(SteedSpawnData{6, false});
  EXPECT_FALSE(likeness->enabled());
}

// Both peers free the same steed: the first listed form, and then the second.
TEST(SteedShrine, ATwoFormShrineFreesItsFormsInTheOrderListed) {
  LittleWorld world;
  CampaignSaveData& campaign = *CampaignSaveData::current();
  const Ref<SteedSpawn> shrine = world.Spawn<SteedSpawn>("Prefabs/Steeds/ShrineGriffin", 10.f);
  RunFrames(2);
  for (const SteedType type : {SteedType::P1Griffin, SteedType::P2Griffin}) {
    shrine->Pay();
    RunFrames();
    const auto isFreed = [type](Ref<Steed> steed) { return steed->steedType == type; };
    EXPECT_EQ(std::ranges::count_if(Scenes::FindComponents<Steed>(), isFreed), 1) << int(type);
    EXPECT_EQ(campaign.GetSteedStatus(type).position, SteedPosition::Roaming) << int(type);
  }
}

// Freeing the second form marks that form free: the first, which a monarch rides by now, stays his in the campaign,
// and he keeps it on the next island.
TEST(SteedShrine, FreeingTheSecondFormLeavesTheFirstWithItsRider) {
  LittleWorld world;
  CampaignSaveData& campaign = *CampaignSaveData::current();
  const Ref<Player> monarch = world.SpawnMonarch(0.f);
  const Ref<SteedSpawn> shrine = world.Spawn<SteedSpawn>("Prefabs/Steeds/ShrineGriffin", 10.f);
  RunFrames(2);
  shrine->Pay();
  RunFrames();
  Ref<Steed> freed;
  for (const Ref<Steed>& steed : Scenes::FindComponents<Steed>()) {
    if (steed->steedType == SteedType::P1Griffin) freed = steed;
  }
  ASSERT_TRUE(freed);
  monarch->Ride(freed, false, true);
  ASSERT_EQ(campaign.GetSteedStatus(SteedType::P1Griffin).position, SteedPosition::Ridden);

  shrine->Pay();
  RunFrames();
  EXPECT_EQ(campaign.GetSteedStatus(SteedType::P1Griffin).position, SteedPosition::Ridden);
  EXPECT_EQ(campaign.GetPlayerSteedType(0), SteedType::P1Griffin);
  EXPECT_EQ(campaign.GetSteedStatus(SteedType::P2Griffin).position, SteedPosition::Roaming);
}

// A shrine's price from the island's file is one that a payable may have: 1 to 16 coins.
TEST(SteedShrine, TakesItsSavedPriceOnlyWithinOneToSixteenCoins) {
  LittleWorld world;
  const Ref<SteedSpawn> shrine = world.Spawn<SteedSpawn>("Prefabs/Steeds/ShrineBear", 10.f);
  RunFrames(2);
  for (const auto [saved, taken] : {std::pair{0, 1}, {-4, 1}, {40, 16}, {7, 7}}) {
    shrine->ApplyData(SteedSpawnData{saved, false});
    EXPECT_EQ(shrine->price, taken) << saved;
  }
}

// A loaded steed wanders about the home its record gives, not about where it happens to stand: its first walk already
// heads there.
TEST(SteedShrine, ALoadedSteedKeepsTheHomeOfItsRecord) {
  LittleWorld world;
  const Ref<Steed> horse = world.Spawn<Steed>("Prefabs/Steeds/Horse Regular", 3.f);
  RunFrames();
  horse->ApplyData(SteedData{SteedType::P1Default, SteedMode::Free, 30.f, false, 5});
  EXPECT_EQ(horse->RetrieveData().As<SteedData>().homePosition, 30.f);
  RunFrames(2);
  const Ref<Mover> mover = horse->GetComponent<Mover>();
  ASSERT_TRUE(mover->movingToGoal());
  EXPECT_NEAR(mover->GetGoal().x, 30.f, horse->wanderRange);
}

// An unridden steed is saved free or stabled. A record that says it is ridden, the loading screen's, or no mode at all
// loads one that roams free and can be bought, not one that waits for a rider who never comes.
TEST(SteedShrine, ALoadedSteedOfAnotherModeThanStabledRoamsFree) {
  LittleWorld world;
  for (const int mode : {int(SteedMode::Player), int(SteedMode::Loader), 9}) {
    const Ref<Steed> horse = world.Spawn<Steed>("Prefabs/Steeds/Horse Regular", 3.f);
    RunFrames();
    horse->ApplyData(SteedData{SteedType::P1Default, SteedMode(mode), 10.f, false, 5});
    EXPECT_EQ(horse->CurrentMode(), SteedMode::Free) << "saved mode " << mode;
    EXPECT_EQ(horse->RetrieveData().As<SteedData>().mode, SteedMode::Free) << "saved mode " << mode;
    Destroy(horse->object());
    RunFrames();
  }
}

// Whether a loaded steed has been ridden, and so makes its own way to a stable, is the campaign's word rather than its
// record's: a steed type that the campaign has locked again has not, and one that it has unlocked has.
TEST(SteedShrine, ALoadedSteedHasBeenRiddenWhenTheCampaignHasItsTypeUnlocked) {
  LittleWorld world;
  CampaignSaveData& campaign = *CampaignSaveData::current();
  const SteedStatus before = campaign.GetSteedStatus(SteedType::P1Default);
  struct Case {
    bool saved;
    SteedPosition position;
    bool ridden;
  };
  for (const Case& each : {Case{true, SteedPosition::GemLocked, false}, Case{true, SteedPosition::CoinLocked, false},
                           Case{false, SteedPosition::Roaming, true}, Case{false, SteedPosition::Ridden, true}}) {
    campaign.SetSteedStatus(SteedType::P1Default, each.position);
    const Ref<Steed> horse = world.Spawn<Steed>("Prefabs/Steeds/Horse Regular", 3.f);
    RunFrames();
    horse->ApplyData(SteedData{SteedType::P1Default, SteedMode::Free, 10.f, each.saved, 5});
    EXPECT_EQ(horse->RetrieveData().As<SteedData>().hasBeenRidden, each.ridden)
        << "saved " << each.saved << ", position " << int(each.position);
    Destroy(horse->object());
    RunFrames();
  }
  campaign.SetSteedStatus(SteedType::P1Default, before.position, before.player, before.land);
}

// The loading screen's galloping steed is never one of the realm's, not even when it is shown again while an island is
// loaded: a stable would take it for the steed of its type, and gather none.
TEST(SteedShrine, TheLoadingScreensSteedShownAgainIsNoneOfTheRealms) {
  LittleWorld world;
  const Ref<Steed> preview = world.Spawn<Steed>("Prefabs/Steeds/Horse Regular", 3.f);
  RunFrames();
  const auto inRealm = [&] { return std::ranges::count(Managers::Inst()->dominion->spawnedSteeds, preview) > 0; };
  ASSERT_TRUE(inRealm());
  preview->SetMode(SteedMode::Loader);
  EXPECT_FALSE(inRealm());
  preview->object()->SetActive(false);
  RunFrames();
  preview->object()->SetActive(true);
  RunFrames();
  EXPECT_FALSE(inRealm());
}

}  // namespace
