/*
 * Pays a border banner again and again and checks which knight it sends. Of the knights within
 * knightRange the one with the most archers goes first, and a knight who has gone can no longer
 * charge, which is how the test tells who was picked. The order here is `tied`, `most`, `few`,
 * until the one left is out of reach.
 */
#include "economy/border/payable_border.h"
#include "soldiers/archer.h"
#include "soldiers/knight.h"
#include "units/little_world.h"

namespace {

/// A knight at `x` who leads `archers` archers brought from the far end of the ground, out of his own reach.
Ref<Knight> KnightLeading(LittleWorld& world, float x, int archers) {
  const Ref<Knight> knight = world.Spawn<Knight>("Prefabs/Characters/Knight", x);
  for (int i = 0; i < archers; ++i) {
    world.Spawn<Archer>("Prefabs/Characters/Archer", -36.f + static_cast<float>(i) * 0.3f)->SetKnight(knight);
  }
  return knight;
}

TEST(BorderBanner, PayingItSendsTheKnightInReachWhoLeadsTheMostArchers) {
  LittleWorld world;
  world.Spawn("Prefabs/Enemies/Portal", 38.f);
  const Ref<PayableBorder> banner = world.Spawn<PayableBorder>("Prefabs/Buildings and Interactive/Border", 10.f);
  banner->Setup(Side::Right);
  const Ref<Knight> few = KnightLeading(world, 10.f - banner->knightRange, 1);  // exactly at the edge of reach
  // The banner stands at 10, so `most` and `tied` are 2 and 4 away, `few` at the full knightRange
  // and `far` half a unit beyond it.
  const Ref<Knight> most = KnightLeading(world, 12.f, 3);
  const Ref<Knight> tied = KnightLeading(world, 14.f, 3);
  const Ref<Knight> far = KnightLeading(world, 10.f + banner->knightRange + 0.5f, 5);
  RunFrames(2);
  for (const Ref<Knight>& knight : {few, most, tied, far}) ASSERT_TRUE(knight->CanCharge());
  ASSERT_EQ(far->numArchers(), 5);

  banner->Pay();
  EXPECT_FALSE(tied->CanCharge()) << "of two leading three, the later in the roster goes";
  EXPECT_TRUE(most->CanCharge());
  EXPECT_TRUE(far->CanCharge()) << "one out of reach is not sent, however many he leads";

  banner->Pay();
  EXPECT_FALSE(most->CanCharge());
  EXPECT_TRUE(few->CanCharge());
  banner->Pay();
  EXPECT_FALSE(few->CanCharge()) << "one standing exactly at the banner's reach is in it";
  EXPECT_TRUE(far->CanCharge());
  RunFrames(1);
  EXPECT_FALSE(banner->payableOverride()) << "with nobody left to send, it cannot be paid";
}

}  // namespace
