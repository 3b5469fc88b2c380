/*
 * Takes one archer from a morning's hunt to his evening return, moving the clock by hand to 9 and
 * then 21 and letting the game run in between. The steps build on each other: he must be out
 * hunting before the coin and the way home mean anything.
 */
#include "realm/director.h"
#include "realm/dominion.h"
#include "soldiers/archer.h"
#include "units/droppables/coin.h"
#include "units/little_world.h"

namespace {

TEST(ArcherDay, HuntsByDayLeavesTheMonarchsCoinsAndIsBackAtTheBorderByTheTwentyThirdHour) {
  LittleWorld world;
  Dominion& realm = *Managers::Inst()->dominion;
  realm.border.left = -10.f;
  realm.border.right = 10.f;
  Director& clock = *Managers::Inst()->director;
  clock.AdvanceTimeTo(9.f);
  const Ref<Archer> archer = world.Spawn<Archer>("Prefabs/Characters/Archer", 30.f);
  RunSeconds(1.f);
  realm.DistributeArchers();
  EXPECT_TRUE(RunUntil([&] { return archer->state() == Archer::State::Hunt; }, 10.f)) << "by day he hunts";

  // A monarch's coin lies beside him; game's spoils are what he picks up.
  const Ref<Coin> coin = world.Spawn<Coin>("Prefabs/Objects/Coin", archer->x() + 1.5f, 0.3f);
  coin->droppedBy = DropType::Player;
  bool wentForIt = false;
  (void)RunUntil(
      [&] {
        // The condition never holds, so the full four seconds run and even a brief grab on the way
        // is noticed.
        wentForIt = wentForIt || archer->state() == Archer::State::GrabCoin;
        return false;
      },
      4.f);
  EXPECT_FALSE(wentForIt) << "he leaves the monarch's coin";

  clock.AdvanceTimeTo(21.f);
  ASSERT_TRUE(RunUntil([&] { return archer->state() == Archer::State::GoToWall; }, 25.f)) << "he heads back";
  EXPECT_LT(clock.currentTime(), 23.f);
  // Within 3 of the border at 10 means anywhere between 7 and 13.
  ASSERT_TRUE(RunUntil([&] { return std::abs(archer->x() - realm.border.right) < 3.f; }, 30.f));
  EXPECT_LE(clock.currentTime(), 23.05f) << "and is at the border in time";
}

}  // namespace
