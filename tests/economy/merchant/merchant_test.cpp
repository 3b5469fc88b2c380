/*
 * Checks the merchant's visit as a machine of states, set directly through saved data. Arrive
 * places him waiting for payment, and a test then applies other data, strikes his mule, fills his
 * spot with stalls or changes the realm, and reads his state, his cargo or his position after some
 * frames. Stalls are payables that do nothing but take up room, and those near a spot decide
 * whether it is free.
 */
#include "economy/merchant/merchant.h"

#include "economy/economy_world.h"
#include "economy/merchant/merchant_spawner.h"
#include "economy/merchant/mule.h"
#include "realm/dominion.h"
#include "units/damageable.h"
#include "units/droppables/coin.h"

// Gives StallPayable its type information, by which the template in Stall names it as a component.
REFLECT(StallPayable, Payable) {}

namespace {

class MerchantVisit : public testing::Test {
 protected:
  static Ref<Merchant> Arrive(float x) {
    const Ref<Merchant> merchant = EconomyWorld::Place<Merchant>("{extends: Prefabs/Characters/Merchant}", x);
    merchant->ApplyData(MerchantData{static_cast<int>(Merchant::State::WaitForPayment), 0, Side::Right});
    return merchant;
  }
  static Ref<Payable> Stall(float x) {
    return EconomyWorld::Place<Payable>("{components: {StallPayable: {playerPayDistance: 0.5}}}", x);
  }
  static Dominion& Realm() { return *Managers::Inst()->dominion; }

  EconomyWorld world;
};

TEST_F(MerchantVisit, ASpotIsTakenByTwoPayablesOrMoreOrByOneOtherThatCanBePaid) {
  const Ref<Merchant> merchant = Arrive(-20.f);
  EXPECT_TRUE(merchant->IsSpotFree(-20.f)) << "he does not stand in his own way";
  EXPECT_TRUE(merchant->IsSpotFree(10.f));

  const Ref<Payable> first = Stall(10.f);
  EXPECT_FALSE(merchant->IsSpotFree(10.f));
  // A lone payable blocks a spot only while it can be paid, so blocking `first` frees the spot. It
  // stays blocked from here on, and the stalls at 10.2 and 10.4 take the spot again by number.
  first->forceBlockPayment = true;
  EXPECT_TRUE(merchant->IsSpotFree(10.f)) << "one that nobody can pay now hides nothing";

  Stall(10.2f);
  EXPECT_FALSE(merchant->IsSpotFree(10.f));
  Stall(10.4f);
  EXPECT_FALSE(merchant->IsSpotFree(10.f)) << "three are as much in the way as two";
}

TEST_F(MerchantVisit, EachBlowToTheMuleKnocksOutOneCoinUntilTheLoadIsGone) {
  const Ref<Merchant> merchant = Arrive(-20.f);
  merchant->ApplyData(MerchantData{static_cast<int>(Merchant::State::WaitForPayment), 3, Side::Right});
  RunFrames(2);
  const Ref<Mule> mule = LittleWorld::Find<Mule>();
  ASSERT_TRUE(mule);
  const int before = LittleWorld::Count<Coin>();
  // Four blows against a load of 3: the coins go up by 1, 2, 3 and then stay at 3.
  for (int blow = 1; blow <= 4; ++blow) {
    merchant->OnMuleDamage();
    RunFrames(1);
    EXPECT_EQ(LittleWorld::Count<Coin>(), before + std::min(blow, 3)) << "blow " << blow;
  }
  EXPECT_EQ(merchant->RetrieveData().As<MerchantData>().cargo, 0);
  EXPECT_EQ(merchant->currentState(), Merchant::State::WaitForPayment);
}

TEST_F(MerchantVisit, ASecondMerchantLeavesWithoutSendingTheFirstAway) {
  const Ref<Merchant> merchant = Arrive(-20.f);
  RunFrames(2);
  // The spawn state belongs to the realm and is shared by both merchants, so it is noted here and
  // compared after the second has gone.
  const Merchant::SpawnState state = Realm().merchantSpawnState;
  EXPECT_NE(state, Merchant::SpawnState::Despawned);

  EconomyWorld::Place<Merchant>("{extends: Prefabs/Characters/Merchant}", -15.f);
  RunFrames(3);
  EXPECT_EQ(LittleWorld::Count<Merchant>(), 1);
  EXPECT_TRUE(merchant);
  EXPECT_EQ(Realm().merchantSpawnState, state);
}

TEST_F(MerchantVisit, HeCanBePaidOnlyWhileHaltedInASafeRealm) {
  const Ref<Merchant> merchant = Arrive(-20.f);
  RunFrames(2);
  EXPECT_FALSE(merchant->CanPay(nullptr)) << "waiting, not halted";
  // Payment has to be tried from Halt: in WaitForPayment he refuses, in spite of the state's name.
  merchant->ApplyData(MerchantData{static_cast<int>(Merchant::State::Halt), 0, Side::Right});
  RunFrames(1);
  ASSERT_EQ(merchant->currentState(), Merchant::State::Halt);
  EXPECT_TRUE(merchant->CanPay(nullptr));
  Realm().BecomeUnsafe();
  EXPECT_FALSE(merchant->CanPay(nullptr));
  Realm().BecomeSafe();
  merchant->Pay();
  RunFrames(1);
  EXPECT_EQ(merchant->currentState(), Merchant::State::GoToSpawner);
}

TEST_F(MerchantVisit, WithoutAHouseHeSetsOutToLeaveAtOnce) {
  const Ref<Merchant> merchant = Arrive(-20.f);
  // GoToSpawner needs a MerchantSpawner in the world; this one has none, so he passes on to Leave.
  merchant->ApplyData(MerchantData{static_cast<int>(Merchant::State::GoToSpawner), 0, Side::Right});
  RunFrames(3);
  EXPECT_EQ(merchant->currentState(), Merchant::State::Leave);
}

// With no pay distance there is no step to search in: he tries only where he stands, and once that spot is taken he
// walks on towards his side, as when no spot within the search is free.
TEST_F(MerchantVisit, WithoutAPayDistanceHeTriesOnlyWhereHeStands) {
  EconomyWorld::Place<MerchantSpawner>("{components: {MerchantSpawner: {}}}", -40.f);  // so that he stays
  const Ref<Merchant> merchant = EconomyWorld::Place<Merchant>(
      "{extends: Prefabs/Characters/Merchant, components: {Merchant: {playerPayDistance: 0}}}", -20.f);
  merchant->ApplyData(MerchantData{static_cast<int>(Merchant::State::WaitForPayment), 0, Side::Left});
  RunSeconds(3.f);
  EXPECT_NEAR(merchant->x(), -20.f, 0.01f) << "he stays on his free spot";

  // Two stalls take the spot whether or not they can be paid. With no step to search by, he has
  // nowhere else nearby to try.
  Stall(-20.f);
  Stall(-20.f);
  RunSeconds(10.f);  // until he looks at his spot again
  // The left side lies towards lower x, so walking on takes him below -21.
  EXPECT_LT(merchant->x(), -21.f) << "he walks on towards his side";
}

// A saved visit is a count and a state like the others in the island file. A load of less than nothing is none, and
// a state that he does not have starts his visit afresh, on the way to the campfire.
TEST_F(MerchantVisit, ASavedLoadBelowNothingIsNoneAndAnUnknownStateSendsHimToTheCampfire) {
  const Ref<Merchant> merchant = Arrive(-20.f);
  RunFrames(2);
  for (const int cargo : {-1, std::numeric_limits<int>::min()}) {
    merchant->ApplyData(MerchantData{static_cast<int>(Merchant::State::WaitForPayment), cargo, Side::Right});
    RunFrames(1);
    EXPECT_EQ(merchant->RetrieveData().As<MerchantData>().cargo, 0) << cargo;
    const int coins = LittleWorld::Count<Coin>();
    merchant->OnMuleDamage();
    RunFrames(1);
    EXPECT_EQ(LittleWorld::Count<Coin>(), coins) << cargo << ": the mule drops nothing";
  }
  for (const int state : {-1, 6, 99}) {
    // He is first put back to waiting, so that GoToCastle can come only from the state applied
    // next and not be left from the round before.
    merchant->ApplyData(MerchantData{static_cast<int>(Merchant::State::WaitForPayment), 0, Side::Right});
    RunFrames(1);
    merchant->ApplyData(MerchantData{state, 0, Side::Right});
    RunFrames(2);
    EXPECT_EQ(merchant->currentState(), Merchant::State::GoToCastle) << state;
  }
}

}  // namespace
