/*
 * Checks that a day start adds interest to the banker's stash, and that the stash passes from one
 * banker to another through RetrieveData and ApplyData.
 */
#include "buildings/castle/banker.h"
#include "common/scene/managers.h"
#include "realm/dominion.h"
#include "support/realm_fixture.h"

namespace {

using BankerStash = RealmTest;

TEST_F(BankerStash, EarnsInterestAtDawnRoundedUpAndCapped) {
  const Ref<Banker> banker = Spawn("extends: Prefabs/Characters/Banker")->GetComponent<Banker>();
  // 7% of 100 is 7 in single precision, where a widened sum would make it 8; 7% of 200 is held to 8.
  for (const auto [stash, after] : {std::pair{100, 107}, std::pair{200, 208}, std::pair{0, 0}, std::pair{14, 15}}) {
    // Loading sets the stash anew, so one banker serves every pair. For 14 coins, 7% is 0.98,
    // which rounds up to 1 and gives 15.
    banker->ApplyData(BankerData{stash});
    Managers::Inst()->dominion->OnDayStart();
    EXPECT_EQ(banker->stashedCoins(), after) << "from " << stash;
  }
}

TEST_F(BankerStash, KeepsItThroughTheSave) {
  const Ref<Banker> banker = Spawn("extends: Prefabs/Characters/Banker")->GetComponent<Banker>();
  banker->ApplyData(BankerData{42});
  const Ref<Banker> loaded = Spawn("extends: Prefabs/Characters/Banker")->GetComponent<Banker>();
  loaded->ApplyData(banker->RetrieveData());
  EXPECT_EQ(loaded->stashedCoins(), 42);
}

}  // namespace
