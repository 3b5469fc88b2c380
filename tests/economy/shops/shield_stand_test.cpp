/*
 * Checks the status of a shield stand, which decides whether it can be paid, and what changes it:
 * a payment, the loss of its shield and the dominion's recount of banners. The fixture places one
 * stand in an EconomyWorld, and the cases set the status that they start from.
 */
#include "economy/shops/payable_shield.h"

#include "economy/economy_world.h"
#include "realm/dominion.h"
#include "soldiers/berserker.h"
#include "units/droppables/droppable_shield.h"

namespace {

using Status = PayableShield::Status;

class ShieldStand : public testing::Test {
 protected:
  EconomyWorld world;
  const Ref<PayableShield> stand =
      EconomyWorld::Place<PayableShield>("{extends: Prefabs/Buildings and Interactive/ShieldStand}", 3.f);
};

TEST_F(ShieldStand, ItCanBePaidOnlyWhenEmptyOrTornAndNotWhileTheKeepIsBuilt) {
  for (const auto& [status, payable] :
       {std::pair{Status::Empty, true}, {Status::Available, false}, {Status::Taken, false}, {Status::Broken, true}}) {
    stand->setStatus(status);
    EXPECT_EQ(stand->CanPay(nullptr), payable) << int(status);
  }
  // The loop ends on Broken, which can be paid, so the refusal here comes from the building of the
  // castle alone.
  stand->castleConstructing = true;
  EXPECT_FALSE(stand->CanPay(nullptr));
}

TEST_F(ShieldStand, PayingPutsOutAShieldThatIsNotSavedSinceTheStandMakesItAgain) {
  stand->setStatus(Status::Empty);
  stand->Pay();
  EXPECT_EQ(stand->status(), Status::Available);
  const Ref<DroppableShield> shield = LittleWorld::Find<DroppableShield>();
  ASSERT_TRUE(shield);
  EXPECT_EQ(shield->shieldShop, stand);
  EXPECT_EQ(stand->RetrieveData().As<PayableShieldData>().status, Status::Available);

  stand->OnShieldDestroyed();
  EXPECT_EQ(stand->status(), Status::Empty) << "its shield is gone";
  stand->setStatus(Status::Taken);
  stand->OnShieldDestroyed();
  EXPECT_EQ(stand->status(), Status::Taken) << "a shield that was taken is no longer the stand's";
}

TEST_F(ShieldStand, TheBannerOfAStandThatNobodyHoldsIsTornButALivingLeaderKeepsHis) {
  stand->setStatus(Status::Taken);
  const Ref<Berserker> leader = EconomyWorld::Place<Berserker>(
      "{extends: Prefabs/Characters/Peasant, tag: BerserkerLeader, remove: [Peasant], components: {Berserker: {}}}",
      -6.f);
  // This reference is what ties a leader to the stand that his banner came from, and the recount
  // goes by it.
  leader->leaderShop = stand;
  Managers::Inst()->dominion->RecalculateBanners();
  EXPECT_EQ(stand->status(), Status::Taken);

  // The leader stays alive and in the world, so the banner is torn because no leader refers to
  // this stand any longer.
  leader->leaderShop = nullptr;
  Managers::Inst()->dominion->RecalculateBanners();
  EXPECT_EQ(stand->status(), Status::Broken);
}

}  // namespace
