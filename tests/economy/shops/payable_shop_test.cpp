/*
 * Checks how shop kinds, tags and sides belong together, how a rack holds its tools, whether the
 * shop templates can be used, and what payment or restocking hangs up. The rack cases pass tools
 * of their own to AddItem. The payment cases place a shop from its template, with a PoolManager
 * among the managers, and go through TransactionComplete, FakePay or ScheduleResupply. In both,
 * the number of tools that still count as hanging decides whether CanPay lets another payment
 * through.
 */
#include "economy/shops/payable_shop.h"

#include "economy/shops/payable_sided_shop.h"
#include "economy/shops/shop_tag.h"
#include "platform/stats/stats.h"
#include "support/testing.h"
#include "units/droppables/droppable.h"

namespace {

TEST(ShopKinds, EachKindHasItsTagAndTheSidedOnesTheirSide) {
  EXPECT_EQ(PayableShop::GetShopTag(ShopType::Bow), "ShopBow");
  EXPECT_EQ(PayableShop::GetShopTag(ShopType::WorkshopLeft), "LeftWorkshop");
  EXPECT_EQ(PayableShop::GetShopTag(ShopType::ChangeItem), "ChangeItemShop");
  {
    // The capture lasts for this block alone, so it takes in the message of this one call and none
    // from the pairs below.
    LogCapture log;
    EXPECT_EQ(PayableShop::GetShopTag(ShopType::Pike_OLDHANDLE), "");
    EXPECT_TRUE(log.Contains("Didn't recognize shop type"));
  }
  const std::pair<UnsidedShopType, ShopType> pairs[] = {
      {UnsidedShopType::Pike, ShopType::PikeLeft},
      {UnsidedShopType::Ninja, ShopType::NinjaLeft},
      {UnsidedShopType::Workshop, ShopType::WorkshopLeft},
      {UnsidedShopType::ShieldShop, ShopType::ShieldShopLeft},
  };
  for (const auto& [unsided, left] : pairs) {
    EXPECT_EQ(PayableSidedShop::GetSidedShopType(unsided, Side::Left), left);
    // The right-hand kind is not written out in the table; it is checked by asking back for its
    // side.
    const ShopType right = PayableSidedShop::GetSidedShopType(unsided, Side::Right);
    EXPECT_EQ(PayableShop::GetSidedShopSide(left), Side::Left);
    EXPECT_EQ(PayableShop::GetSidedShopSide(right), Side::Right);
  }
  // A kind without sides comes back as itself, whichever side is asked for.
  EXPECT_EQ(PayableSidedShop::GetSidedShopType(UnsidedShopType::ChangeRuler, Side::Left), ShopType::ChangeRuler);
  EXPECT_FALSE(PayableShop::GetSidedShopSide(ShopType::Forge));
}

TEST(ShopKinds, ASidedShopLeftOfTheCampfireSellsOnTheLeft) {
  // The campfire has to stand before the shop is spawned, since the shop settles its side, kind
  // and tag during its own spawn and is asked for them straight after.
  Spawn("{name: Campfire, tag: Campfire, position: [2, 0, 0]}");
  const Ref<PayableSidedShop> shop =
      Spawn("{position: [-3, 0, 0], components: {PayableSidedShop: {shopType: Pike, maxItems: 2}}}")
          ->GetComponent<PayableSidedShop>();
  EXPECT_EQ(shop->side, Side::Left);
  EXPECT_EQ(shop->sidedShopType, ShopType::PikeLeft);
  EXPECT_EQ(shop->tag(), "ShopPikeLeft");
}

// Members are initialised in the order in which they are declared, so the managers are up before
// the shop, and Tool runs only once both exist.
class ShopRack : public testing::Test {
 protected:
  // Tools register with the managers when they appear.
  const Ref<SceneObject> managers = Spawn("components: {Managers: {}, DroppableRegistrar: {}, PayableManager: {}}");
  Ref<Droppable> Tool() {
    return Spawn("{extends: Prefabs/Base/Droppable, components: {Droppable: {pauseAnimationWhenFake: false}}}")
        ->GetComponent<Droppable>();
  }

  // The first slot lies 1 along and 0.5 up, and each further one 0.5 on, which gives slots at 1,
  // 1.5 and 2.
  const Ref<PayableShop> shop =
      Spawn("components: {PayableShop: {maxItems: 3, itemSpacing: 0.5, itemPlacement: [1, 0.5]}}")
          ->GetComponent<PayableShop>();
};

TEST_F(ShopRack, AFullRackRefusesPaymentUntilAToolIsTaken) {
  const std::array tools{Tool(), Tool(), Tool()};
  for (const Ref<Droppable>& tool : tools) {
    // Asked before each tool is hung, so payment must be open at none, one and two tools and close
    // only at the third.
    EXPECT_TRUE(shop->CanPay(nullptr));
    shop->AddItem(tool);
  }
  EXPECT_EQ(shop->GetItemCount(), 3);
  EXPECT_FALSE(shop->CanPay(nullptr));
  EXPECT_NEAR(tools[2]->x(), 2.f, 1e-5f) << "the third slot, 1 + 2 x 0.5 along";
  EXPECT_NEAR(tools[2]->y(), 0.5f, 1e-5f);

  const Ref<Droppable> extra = Tool();
  shop->AddItem(extra);
  // A full rack leaves the tool alone: it does not become the shop's, so it can be hung later when
  // there is room.
  EXPECT_NE(extra->parentShopRef, shop);

  shop->NotifyDroppableCollected(tools[0]);
  EXPECT_TRUE(shop->CanPay(nullptr));
  // The shop stands at 0, so 4.5 is beyond the 3 within which a tool still counts. With the first
  // tool collected and this one astray, only the third is left.
  tools[1]->setX(4.5f);
  EXPECT_EQ(shop->GetItemCount(), 1) << "one knocked more than 3 from the shop is no longer on the rack";
  shop->AddItem(extra);
  // The third slot is still taken while the first two are free, so the new tool goes by free slot
  // and not by the number of tools, which would put it at 1.5.
  EXPECT_NEAR(extra->x(), 1.f, 1e-5f) << "the first free slot";
}

TEST_F(ShopRack, TheLimitIsClampedAndCapsTheRack) {
  {
    LogCapture log;
    shop->LimitNumberOfItems(-2);
    EXPECT_TRUE(log.Contains("must be in the [0, 3] range, but got -2"));
  }
  // The limit of -2 was raised to 0, so that even an empty rack takes no payment.
  EXPECT_FALSE(shop->CanPay(nullptr));

  shop->LimitNumberOfItems(1);
  EXPECT_TRUE(shop->CanPay(nullptr));
  shop->AddItem(Tool());
  // One tool fills the rack now, although maxItems is still 3: the lower of the two counts.
  EXPECT_FALSE(shop->CanPay(nullptr));
}

}  // namespace

namespace {

TEST(ShopTemplates, EveryShopCanBePlacedAndPaid) {
  std::set<ShopType> kinds;
  for (const std::string_view name : {"ShopBow", "ShopHammer", "ShopScythe", "ShopForge", "ShopPike", "ShopNinja",
                                      "ShopNpcShield", "ShrineRuler", "ShrineItem"}) {
    // The template is read as it was loaded and not placed, so these are the values that each
    // placed shop starts from.
    const Ref<ShopTag> tag = Content::Load<ShopTag>(Format("Prefabs/Buildings and Interactive/{0}", name));
    ASSERT_TRUE(tag) << name;
    const Ref<PayableShop> shop = tag->GetComponent<PayableShop>();
    ASSERT_TRUE(shop) << tag->name();
    EXPECT_GT(shop->payablePlacementExclusionDistance, 0.f) << tag->name() << " could never be placed";
    EXPECT_GE(shop->maxItems, 1) << tag->name() << " could never be paid";
    EXPECT_EQ(tag->tag(), PayableShop::GetShopTag(tag->type)) << tag->name();
    kinds.insert(tag->type);
  }
  // Nine templates must cover these nine kinds, so two templates that share a kind would leave
  // another one out. Of the sided shops the template carries the right-hand kind.
  for (const ShopType kind :
       {ShopType::Bow, ShopType::Hammer, ShopType::Scythe, ShopType::Forge, ShopType::PikeRight, ShopType::NinjaRight,
        ShopType::ShieldShopRight, ShopType::ChangeRuler, ShopType::ChangeItem}) {
    EXPECT_TRUE(kinds.contains(kind)) << PayableShop::GetShopTag(kind);
  }
}

}  // namespace

namespace {

TEST(ShopPayments, EachPaymentHangsAToolUntilTheRackIsFull) {
  Spawn("components: {Managers: {}, PoolManager: {}, DroppableRegistrar: {}, PayableManager: {}}");
  const Ref<PayableShop> shop =
      Instantiate(Content::Load<PayableShop>("Prefabs/Buildings and Interactive/ShopBow"), Vector3(6.f, 0.f, 0.f));
  Ref<Droppable> bought;
  // The handler runs for each payment and keeps the latest tool, so the checks after the loop are
  // on the one that filled the rack.
  shop->OnItemBought.Subscribe(shop, [&](Ref<Droppable> item) { bought = item; });
  for (int payment = 0; payment < shop->maxItems; ++payment) {
    ASSERT_TRUE(shop->CanPay(nullptr)) << payment;
    shop->TransactionComplete();
  }
  ASSERT_TRUE(bought);
  EXPECT_TRUE(bought->CompareTag("Bow"));
  EXPECT_EQ(bought->parentShopRef, shop);
  EXPECT_EQ(shop->GetItemCount(), shop->maxItems);
  EXPECT_FALSE(shop->CanPay(nullptr));

  // Nobody tells the shop of this: the pick-up alone must make the tool stop counting as hanging.
  bought->setPickedUp(true);
  EXPECT_TRUE(shop->CanPay(nullptr)) << "a tool that was taken frees its slot";
}

// A shop that the planner takes down and puts up again keeps its tools, also one that has nothing to be built first.
TEST(ShopPayments, AShopWithoutASiteRestocksWhatItWasToComeBackWith) {
  Spawn("components: {Managers: {}, PoolManager: {}, DroppableRegistrar: {}, PayableManager: {}}");
  const Ref<PayableShop> moved =
      Instantiate(Content::Load<PayableShop>("Prefabs/Buildings and Interactive/ShopBow"), Vector3(6.f, 0.f, 0.f));
  moved->ScheduleResupply(2);
  // The tools are looked for after a frame has run, as the call only schedules them.
  RunFrames(1);
  EXPECT_EQ(moved->GetItemCount(), 2);
}

// A count to come back with that is more than the rack holds, as an edited save gives, hangs a full rack and no more.
TEST(ShopPayments, AShopToComeBackWithMoreToolsThanItsRackHoldsHangsAFullOne) {
  Spawn("components: {Managers: {}, PoolManager: {}, DroppableRegistrar: {}, PayableManager: {}}");
  const Ref<PayableShop> moved =
      Instantiate(Content::Load<PayableShop>("Prefabs/Buildings and Interactive/ShopBow"), Vector3(6.f, 0.f, 0.f));
  moved->ScheduleResupply(moved->maxItems + 7);
  RunFrames(1);
  EXPECT_EQ(moved->GetItemCount(), moved->maxItems);
  // Counting the droppables of all scenes and not just those on the rack also finds tools that
  // were made and then had no slot to go to.
  EXPECT_EQ(Scenes::FindComponents<Droppable>().size(), size_t(moved->maxItems)) << "tools made beyond the rack";
}

}  // namespace

namespace {

TEST(ShopPayments, AFreePurchaseIsCountedForNoMonarch) {
  const Ref<SceneObject> managers =
      Spawn("components: {Managers: {}, Stats: {}, PoolManager: {}, DroppableRegistrar: {}, PayableManager: {}}");
  const Ref<PayableShop> forge =
      Instantiate(Content::Load<PayableShop>("Prefabs/Buildings and Interactive/ShopForge"), Vector3(6.f, 0.f, 0.f));
  // A free purchase has no paying player behind it. The tool hangs as usual, but neither monarch's
  // count of swords may rise, so the sum of both has to be 0.
  forge->FakePay();
  EXPECT_EQ(forge->GetItemCount(), 1);
  const Ref<Stats> stats = managers->GetComponent<Stats>();
  EXPECT_EQ(stats->GetInt(Stat::P1_PaidForSword) + stats->GetInt(Stat::P2_PaidForSword), 0);
}

}  // namespace
