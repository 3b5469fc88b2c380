/*
 * Checks hermits and the cabins that house them. The first tests cover the fixed names and ids and
 * the cabin: when it can be paid, and what it makes of a price from a save or from the host. The
 * later ones place a hermit in the realm and follow his state while he builds, is carried, is
 * dropped, or is restored from saved or sent data. A price from a save is brought within the
 * limits, whereas a record from the host with a bad value is dropped whole.
 */
#include "economy/hermits/hermit.h"

#include "economy/economy_world.h"
#include "economy/hermits/cabin.h"
#include "net/byte_buffer.h"
#include "platform/stats/stats.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "units/droppables/droppable.h"

namespace {

TEST(HermitNames, EachTypeHasItsTagAndFixedId) {
  const std::array<std::tuple<HermitType, std::string_view, int>, 5> table{{
      {HermitType::Horse, "HermitHorsekeeper", 908},
      {HermitType::Horn, "HermitHorn", 909},
      {HermitType::Ballista, "HermitBallista", 906},
      {HermitType::Baker, "HermitBaker", 905},
      {HermitType::Knight, "HermitKnight", 907},
  }};
  for (const auto& [type, tag, netId] : table) {
    EXPECT_EQ(Hermit::GetHermitTag(type), tag);
    EXPECT_EQ(Hermit::GetHermitTypeFromNetId(netId), type) << netId;
  }
  // Total stands for no type: it has an empty tag, and an id outside the table, such as 902, maps
  // to it.
  EXPECT_EQ(Hermit::GetHermitTag(HermitType::Total), "");
  EXPECT_EQ(Hermit::GetHermitTypeFromNetId(902), HermitType::Total);
}

class HermitCabin : public testing::Test {
 protected:
  EconomyWorld world;
  const Ref<Cabin> cabin = EconomyWorld::Place<Cabin>("{extends: Prefabs/Buildings and Interactive/CabinBaker}", 6.f);
};

TEST_F(HermitCabin, OnlyACabinWhoseHermitIsStillInsideCanBePaid) {
  CampaignSaveData& campaign = *CampaignSaveData::current();
  for (const auto& [position, payable] : {std::pair{HermitPosition::GemLocked, true},
                                          {HermitPosition::CoinLocked, true},
                                          {HermitPosition::Roaming, false},
                                          {HermitPosition::PickedUp, false},
                                          {HermitPosition::Passenger, false}}) {
    campaign.SetHermitStatus(HermitType::Baker, position);
    EXPECT_EQ(cabin->CanPay(nullptr), payable) << int(position);
  }
}

// A cabin's price from the host that no cabin could ask is dropped with all that came with it.
TEST_F(HermitCabin, APriceFromTheHostOutOfRangeIsDroppedWhole) {
  const int price = cabin->price;
  const bool gems = cabin->needsGems;
  const Bytes record = cabin->GatherCatchupData().data;
  // The cabin's own part is the tail of the record, a price and two flags. Replacing that and
  // keeping the rest leaves the price as the one thing wrong with the record.
  const size_t own = ByteBuffer::GetSize<int>() + 2 * ByteBuffer::GetSize<bool>();
  ASSERT_GE(record.size(), own);
  for (const int wrong : {Payable::MIN_COIN_PRICE - 1, -4, Payable::MAX_COIN_PRICE + 1, INT_MIN}) {
    ByteBuffer::PrepWriteBuffer();
    // The flag is written as the opposite of the present one, so a record that was applied in part
    // would show in needsGems.
    ByteBuffer::Write(wrong, !gems, false);
    Bytes data(record.begin(), record.end() - std::ptrdiff_t(own));
    data.insert(data.end(), ByteBuffer::Written().begin(), ByteBuffer::Written().end());
    LogCapture log;
    cabin->ApplyCatchupData(data);
    EXPECT_TRUE(log.Contains("price out of range")) << wrong;
    EXPECT_EQ(cabin->price, price) << wrong;
    EXPECT_EQ(cabin->needsGems, gems) << wrong;
  }
}

TEST_F(HermitCabin, AfterALostReignTheHermitComesOutForThreeCoinsAndTheCabinRemembersIt) {
  // needsGems must be true at first, or the change to coins would prove nothing.
  ASSERT_TRUE(cabin->needsGems);
  cabin->SetCostToPostLoss();
  const auto saved = cabin->RetrieveData().As<CabinData>();
  EXPECT_EQ(saved.price, 3);
  EXPECT_FALSE(saved.needsGems);

  const Ref<Cabin> reloaded =
      EconomyWorld::Place<Cabin>("{extends: Prefabs/Buildings and Interactive/CabinBaker}", 20.f);
  reloaded->ApplyData(saved);
  EXPECT_EQ(reloaded->price, 3);
  EXPECT_FALSE(reloaded->needsGems);
}

// A saved price is held to what a cabin can ask.
TEST_F(HermitCabin, ASavedPriceBeyondTheLimitsComesBackAtTheNearestLimit) {
  for (const auto& [saved, price] : {std::pair{0, Payable::MIN_COIN_PRICE}, std::pair{-7, Payable::MIN_COIN_PRICE},
                                     std::pair{99, Payable::MAX_COIN_PRICE}, std::pair{5, 5}}) {
    cabin->ApplyData(CabinData{saved, false});
    EXPECT_EQ(cabin->price, price) << saved;
  }
}

}  // namespace

namespace {

class HermitAbout : public testing::Test {
 protected:
  HermitAbout() {
    hermit = EconomyWorld::Place<Hermit>("{extends: Prefabs/Characters/HermitBaker}", 0.f);
    RunFrames(2);
  }
  static Dominion& Realm() { return *Managers::Inst()->dominion; }
  void Carry() const { hermit->GetComponent<Droppable>()->setPickedUp(true); }

  EconomyWorld world;
  Ref<Hermit> hermit;
};

TEST_F(HermitAbout, TheBuildingShowIsTwelveHopsHalfASecondApart) {
  const float usedBefore = Managers::Inst()->stats->GetStat(Stat::HermitBakerUsed);
  hermit->Build();
  RunFrames(2);
  ASSERT_EQ(hermit->currentState(), Hermit::State::Building);
  EXPECT_FALSE(hermit->CanPay(nullptr));
  EXPECT_EQ(Managers::Inst()->stats->GetStat(Stat::HermitBakerUsed), usedBefore + 1.f);
  // Twelve hops of half a second take 6 seconds: he still builds at 5.8 and is done by 6.3.
  RunSeconds(5.8f);
  EXPECT_EQ(hermit->currentState(), Hermit::State::Building);
  RunSeconds(0.5f);
  EXPECT_EQ(hermit->currentState(), Hermit::State::IdlingInArea);
  EXPECT_TRUE(hermit->CanPay(nullptr));
}

TEST_F(HermitAbout, ACarriedHermitIsDroppedOnlyAtNightOutsideTheRealmAfterHisFiveSeconds) {
  Carry();
  RunFrames(3);
  ASSERT_EQ(hermit->currentState(), Hermit::State::Riding);
  const float outside = Realm().GetBorderSide(Side::Right) + 3.f;

  LittleWorld::SetHour(12.f);
  // He was picked up at 0, inside the realm, before he is carried out; the next test moves him out
  // first, and he is then not dropped at all.
  hermit->setX(outside);
  RunSeconds(8.f);
  EXPECT_EQ(hermit->currentState(), Hermit::State::Riding) << "never by day";

  LittleWorld::SetHour(21.f);
  // Night has lasted 3 seconds at the first check and 6 at the second, one on each side of the
  // five. The 8 seconds by day did not count towards them.
  RunSeconds(3.f);
  EXPECT_EQ(hermit->currentState(), Hermit::State::Riding) << "not before five seconds of night";
  RunSeconds(3.f);
  EXPECT_EQ(hermit->currentState(), Hermit::State::IdlingInArea);
}

TEST_F(HermitAbout, AHermitWhoWasNeverInsideTheRealmIsNotDroppedOutsideIt) {
  hermit->setX(Realm().GetBorderSide(Side::Right) + 3.f);
  Carry();
  Realm().isDaytime = false;
  RunSeconds(8.f);
  EXPECT_EQ(hermit->currentState(), Hermit::State::Riding);
}

TEST_F(HermitAbout, HisSavedStateComesBackAndAnUnknownOneIsIdling) {
  // State 4 is not kept: he idles and is saved with state 0, while beenToCastle comes through
  // unchanged.
  hermit->ApplyData(HermitData{4, true});
  RunFrames(2);
  EXPECT_EQ(hermit->currentState(), Hermit::State::IdlingInArea);
  const auto saved = hermit->RetrieveData().As<HermitData>();
  EXPECT_TRUE(saved.beenToCastle);
  EXPECT_EQ(saved.state, 0);
}

// The host's word of a hermit names the monarch he rides with, or none: a word that names a monarch there is not is
// dropped whole, his colours with it.
TEST_F(HermitAbout, TakesNothingOfACatchUpThatSeatsHimWithAMonarchThereIsNot) {
  const Ref<SpriteRendererFX> looks = hermit->GetComponent<SpriteRendererFX>();
  const Color emblem = looks->recolorA();
  // Were the emblem cyan already, the checks below could not tell a dropped record from an applied
  // one.
  ASSERT_NE(emblem, Color::cyan);
  const auto told = [&](int rider) {
    ByteBuffer::PrepWriteBuffer();
    ByteBuffer::Write(rider, Color::cyan, Color::cyan);
    const Bytes record(ByteBuffer::Written().begin(), ByteBuffer::Written().end());
    hermit->ApplyCatchupData(record);
    RunFrames(2);
  };
  for (const int rider : {2, -5}) {
    const LogCapture log;
    told(rider);
    EXPECT_TRUE(log.Contains("Dropped the catch-up data")) << rider;
    EXPECT_EQ(looks->recolorA(), emblem) << rider;
    EXPECT_EQ(hermit->currentState(), Hermit::State::IdlingInArea) << rider;
  }
  // -1 means no monarch and is accepted. The same record with a valid rider takes effect, which
  // shows that the refusals above were due to the rider.
  told(-1);
  EXPECT_EQ(looks->recolorA(), Color::cyan);
}

}  // namespace
