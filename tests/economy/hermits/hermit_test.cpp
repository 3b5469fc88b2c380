#include "economy/hermits/hermit.h"

#include "economy/economy_world.h"
#include "economy/hermits/cabin.h"
#include "saves/campaign_save_data.h"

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

TEST_F(HermitCabin, AfterALostReignTheHermitComesOutForThreeCoinsAndTheCabinRemembersIt) {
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

}  // namespace
