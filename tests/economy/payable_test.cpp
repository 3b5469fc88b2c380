/*
 * Checks how a Payable lays out its coin slots, takes payment and changes its price, and shows
 * slots and glow while it is chosen, and how a PayableManager orders payables, finds them and
 * refuses them. Objects are spawned from short component texts, so a case names just the fields it
 * depends on. The layout and payment cases ask a payable directly; the selection case needs a
 * LittleWorld with a monarch and lets game time run. The registry cases share a fixture that adds
 * payables to one manager by hand, since that order of adding, moving and sorting is what they are
 * about.
 */
#include "economy/payable.h"

#include "economy/payable_blocker.h"
#include "economy/payable_manager.h"
#include "engine/render/sprite_renderer.h"
#include "platform/stats/stats.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/holder.h"
#include "support/testing.h"
#include "units/little_world.h"

/// The least payable there is: it counts its payments.
class CountingPayable : public Payable {
 public:
  // TransactionComplete and FakePay are both expected to reach this once, so the count tells a
  // payment that went through from one that was refused.
  void Pay() override { ++payments; }
  int payments = 0;
};

REFLECT(CountingPayable, Payable) {}

namespace {

// The fields go between the inner braces, where doubled braces come out as single ones: "price: 7"
// gives components: {CountingPayable: {price: 7}}. The object is moved to x after the spawn, so
// whatever runs during the spawn still sees its first place.
Ref<CountingPayable> MakePayable(std::string_view fields, float x = 0.f) {
  const Ref<SceneObject> object = Spawn(Format("components: {{CountingPayable: {{{0}}}}}", fields));
  object->setX(x);
  return object->GetComponent<CountingPayable>();
}

// One step of the grid that slots snap to, 0.03125. As a tolerance it allows for a slot that was
// rounded to the grid.
constexpr float Pixel = 1.f / 32.f;

TEST(PayableLayout, SevenCoinsLieInTwoRowsAndSixInOne) {
  const Ref<CountingPayable> seven = MakePayable("price: 7");
  const float lowerY = seven->GetCoinOffset(0).y;
  // 0.07 is a little over two pixels: enough for the bend within a row, and far too little to take
  // one row for the other, 0.4 higher.
  for (int slot = 0; slot < 4; ++slot) EXPECT_NEAR(seven->GetCoinOffset(slot).y, lowerY, 0.07f) << slot;
  for (int slot = 4; slot < 7; ++slot) EXPECT_NEAR(seven->GetCoinOffset(slot).y, lowerY + 0.4f, 0.07f) << slot;
  // Four slots at the usual spacing of 0.4 span 3 x 0.4 = 1.2, so they run from -0.6 to 0.6. Six
  // in one row span 5 x 0.4 = 2, hence the -1 and 1 further down.
  EXPECT_NEAR(seven->GetCoinOffset(0).x, -0.6f, Pixel);
  EXPECT_NEAR(seven->GetCoinOffset(3).x, 0.6f, Pixel);
  EXPECT_NEAR(seven->GetCoinOffset(5).x, 0.f, Pixel) << "the upper row of three is centred too";

  const Ref<CountingPayable> six = MakePayable("price: 6");
  EXPECT_NEAR(six->GetCoinOffset(0).x, -1.f, Pixel);
  EXPECT_NEAR(six->GetCoinOffset(5).x, 1.f, Pixel);
  EXPECT_LT(six->GetCoinOffset(5).y, six->GetCoinOffset(2).y) << "the row bends down towards its ends";
  EXPECT_NEAR(six->GetCoinOffset(0).y, six->GetCoinOffset(5).y, 1e-4f);
}

// The bend of the row follows where a slot truly lies: at a spacing of 0.13 the end slot of six, 0.325 out, is bent a
// pixel down, where its place on the pixel grid (0.3125 out) would not be.
TEST(PayableLayout, TheRowBendsFromTheSlotsTruePlace) {
  const Ref<CountingPayable> narrow = MakePayable("price: 6, floatingCoinSpacing: 0.13");
  EXPECT_NEAR(narrow->GetCoinOffset(0).x, -0.3125f, 1e-5f);
  // The tolerance has to be far below a pixel here, since one pixel of bend is the whole
  // difference between the two ways of reckoning.
  EXPECT_NEAR(narrow->GetCoinOffset(0).y, 2.8f - Pixel, 1e-5f);
}

TEST(PayableLayout, GemSlotsKeepTheirDistanceAndAMirroredPayableMirrorsItsRow) {
  const Ref<CountingPayable> gems = MakePayable("price: 2, needsGems: true, floatingCoinSpacing: 0.5");
  // Two coins at this spacing would lie 0.5 apart. The gems are expected 0.8 apart all the same,
  // so a narrow coin spacing does not push them together.
  EXPECT_NEAR(gems->GetCoinOffset(1).x - gems->GetCoinOffset(0).x, 0.8f, Pixel);

  const Ref<CountingPayable> facingLeft = MakePayable("price: 2");
  // The scale changes after the spawn, so the offsets must follow the scale at the time of the
  // call and not one kept from waking.
  facingLeft->setLocalScaleX(-1.f);
  EXPECT_GT(facingLeft->GetCoinOffset(0).x, facingLeft->GetCoinOffset(1).x);
}

TEST(PayablePayment, CoinsAreCountedAsSpentAndGemsAreNot) {
  // The statistics are reached through the managers, so these must be there before the first
  // transaction completes.
  const Ref<SceneObject> managers = Spawn("components: {Managers: {}, Stats: {}, PayableManager: {}}");
  const Ref<Stats> stats = managers->GetComponent<Stats>();
  MakePayable("price: 7")->TransactionComplete();
  EXPECT_EQ(stats->GetInt(Stat::CoinsSpent), 7);
  MakePayable("price: 3, needsGems: true")->TransactionComplete();
  // The total has to stay at 7; had the three gems been counted, it would be 10.
  EXPECT_EQ(stats->GetInt(Stat::CoinsSpent), 7);
}

TEST(PayablePayment, APriceRiseStopsAtSixteen) {
  const Ref<CountingPayable> payable = MakePayable("price: 14, priceIncrease: 5");
  // Completing a transaction both pays and changes the price: 14 + 5 = 19 is cut to 16. For the
  // falling one below, 3 - 5 = -2 is raised to the lowest price.
  payable->TransactionComplete();
  EXPECT_EQ(payable->payments, 1);
  EXPECT_EQ(payable->price, Payable::MAX_COIN_PRICE);

  const Ref<CountingPayable> falling = MakePayable("price: 3, priceIncrease: -5");
  falling->PerformPay();
  EXPECT_EQ(falling->price, Payable::MIN_COIN_PRICE);
}

TEST(PayablePayment, ABlockedPayableCannotBePaidAndAFreePaymentStillWorks) {
  const Ref<CountingPayable> payable = MakePayable("price: 2");
  EXPECT_TRUE(payable->CanPay(nullptr));
  payable->forceBlockPayment = true;
  EXPECT_FALSE(payable->CanPay(nullptr));
  // FakePay does not ask whether payment is allowed, so the block that has just refused CanPay
  // does not hold it up.
  payable->FakePay();
  EXPECT_EQ(payable->payments, 1);
  EXPECT_EQ(payable->price, 2);
}

TEST(PayableSelection, SevenSlotsShowAndTheGlowFadesToAFifthOverEightSeconds) {
  LittleWorld world;
  const Ref<Player> monarch = world.SpawnMonarch(0.f);
  // The indicator is handed to the holder before anything is selected, because showing the slots
  // depends on it.
  Managers::Inst()->holder->coinIndicator =
      Content::Load<SceneObject>("Prefabs/UI/CoinIndicator")->GetComponent<SpriteRenderer>();
  const Ref<SceneObject> object = Spawn(
      "components: {SpriteRenderer: {}, SpriteRendererFX: {}, "
      "CountingPayable: {price: 7, glowColor: '#ffce4e80'}}");
  const Ref<CountingPayable> payable = object->GetComponent<CountingPayable>();
  const Ref<SpriteRendererFX> glow = object->GetComponent<SpriteRendererFX>();
  // The last two digits of the colour are its alpha, 0x80 or about 0.5. The fade scales this
  // value, so the glow is expected to go from 0.5 through 0.3 to 0.1 and not from 1 to 0.2.
  const float full = payable->glowColor.a;
  RunFrames(1);
  EXPECT_EQ(glow->overlayAlpha(), 0.f) << "nothing glows before it is chosen";

  payable->Select(monarch);
  RunFrames(1);
  std::vector<Ref<SceneObject>> slots;
  for (const Ref<SceneObject>& child : object->children()) {
    // Inactive highlights are left out, so that the count is of slots on show and not of slots
    // that merely exist.
    if (child->CompareTag("PayableHighlight") && child->activeSelf()) slots.push_back(child);
  }
  ASSERT_EQ(slots.size(), 7u);
  // Sorting by height puts a slot of the lower row first and one of the upper row last, whatever
  // the order of the children, so their difference is the gap between the rows.
  std::ranges::sort(slots, {}, [](const Ref<SceneObject>& slot) { return slot->localPosition().y; });
  EXPECT_NEAR(slots[6]->localPosition().y - slots[0]->localPosition().y, 0.4f, 0.07f) << "three above the four";
  EXPECT_NEAR(glow->overlayAlpha(), full, 0.01f);

  RunSeconds(4.f);
  // The factor falls evenly from 1 to 0.2 in eight seconds: after four it is 1 - 0.8 x 4 / 8 =
  // 0.6.
  EXPECT_NEAR(glow->overlayAlpha(), full * 0.6f, 0.01f) << "half way down";
  // 4 + 4.1 goes just past the eight seconds, so that the length of a single frame cannot decide
  // the outcome.
  RunSeconds(4.1f);
  EXPECT_NEAR(glow->overlayAlpha(), full * 0.2f, 0.005f);
  EXPECT_NEAR(slots[0]->GetComponent<SpriteRenderer>()->color.a, 0.2f, 0.005f) << "and the coin slots with it";
  RunSeconds(2.f);
  EXPECT_NEAR(glow->overlayAlpha(), full * 0.2f, 0.005f) << "it stays at a fifth while chosen";

  payable->Deselect(monarch);
  // No frame runs after Deselect, so the glow and the slots must go out within the call itself.
  EXPECT_EQ(glow->overlayAlpha(), 0.f);
  for (const Ref<SceneObject>& slot : slots) EXPECT_FALSE(slot->activeSelf());
}

// Each test gets a new fixture, and with it a manager of its own. Payables enter through Add,
// which places them first, so that the manager orders them by where they really stand.
class PayableRegistry : public testing::Test {
 protected:
  Ref<CountingPayable> Add(float x, std::string_view fields = "") {
    const Ref<CountingPayable> payable = MakePayable(fields, x);
    registry->AddPayable(payable);
    return payable;
  }

  const Ref<PayableManager> registry = Spawn("components: {PayableManager: {}}")->GetComponent<PayableManager>();
};

TEST_F(PayableRegistry, AnEmptyRegistryFindsNothing) {
  EXPECT_FALSE(registry->GetClosestPayable(0.f, 0.5f));
  std::array<Ref<Payable>, 5> buffer;
  EXPECT_TRUE(registry->RetrievePayables(0.f, 10.f, buffer, true).empty());
  EXPECT_FALSE(registry->OverlapsAnyExclusions(0.f, 10.f, false));
}

TEST_F(PayableRegistry, TheClosestIsWithinReachAndTheLeftOneWinsATie) {
  const Ref<CountingPayable> left = Add(-1.f);
  const Ref<CountingPayable> right = Add(1.f);
  EXPECT_EQ(registry->GetClosestPayable(0.f, 0.5f), left);
  // From 0.9 the right one is 0.1 away and the left one 1.9, so the nearer wins here; the
  // preference for the left holds just for equal distances.
  EXPECT_EQ(registry->GetClosestPayable(0.9f, 0.5f), right);
  EXPECT_FALSE(registry->GetClosestPayable(2.6f, 0.5f)) << "1.6 from the pay point, beyond 0.5 + its pay distance";
  // 1.4 away is within reach and 1.6 is not, which puts the pay distance between 0.9 and 1.1.
  EXPECT_EQ(registry->GetClosestPayable(2.4f, 0.5f), right);

  right->forceBlockPayment = true;
  // From 0.3 the right one is nearer, 0.7 against 1.3, so it would be found if it were not
  // blocked.
  EXPECT_EQ(registry->GetClosestPayable(0.3f, 0.5f), left) << "one that cannot be selected is passed over";
}

TEST_F(PayableRegistry, OneThatMovedIsRemovedAllTheSame) {
  const Ref<CountingPayable> walker = Add(0.f);
  Add(5.f);
  registry->SortNow();
  // The list still holds the walker in front of the one at 5. A search for it by its present
  // place, 40, would look at the wrong end and leave a stale entry behind.
  walker->setX(40.f);
  registry->RemovePayable(walker);
  for (const Ref<Payable>& payable : registry->AllPayables()) EXPECT_NE(payable, walker);
  EXPECT_EQ(registry->AllPayables().size(), 1u);

  LogCapture log;
  registry->AddPayable(registry->AllPayables().front());
  EXPECT_TRUE(log.Contains("Tried to add already existing payable"));
  EXPECT_EQ(registry->AllPayables().size(), 1u);
}

// A monarch carries a payable of his own, and his steed another, neither of which he can select himself. Where they
// are set down, the shop that he stands at is found at once, not only after the next timed sort.
TEST_F(PayableRegistry, ThoseThatRideAboutDoNotHideWhatStandsWhereTheyNowAre) {
  const Ref<CountingPayable> bowShop = Add(-7.f);
  std::array<Ref<CountingPayable>, 2> riders{Add(-7.f, "forceBlockPayment: true"),
                                             Add(-7.f, "forceBlockPayment: true")};
  Add(0.f);
  const Ref<CountingPayable> hammerShop = Add(7.f);
  for (const Ref<CountingPayable>& rider : riders) rider->IsMoveable = true;
  registry->SortNow();
  ASSERT_EQ(registry->GetClosestPayable(-7.f, 0.5f), bowShop);

  // No SortNow follows the move, so the riders still sit in the list among those at -7 while their
  // pay points say 7. The search must cope with a list that is out of order in these entries.
  for (const Ref<CountingPayable>& rider : riders) rider->setX(7.f);
  EXPECT_EQ(registry->GetClosestPayable(7.f, 0.5f), hammerShop);
  for (const Ref<CountingPayable>& rider : riders) rider->setX(-7.f);
  EXPECT_EQ(registry->GetClosestPayable(-7.f, 0.5f), bowShop);
}

TEST_F(PayableRegistry, ItGrowsPastItsUsualSizeAndKeepsItsOrder) {
  // Adding from the highest place down makes each new payable belong at the very front, which is
  // the hardest order for a list that must stay sorted.
  for (int index = 2099; index >= 0; --index) Add(float(index) * 0.1f);
  const std::span<const Ref<Payable>> all = registry->AllPayables();
  ASSERT_EQ(all.size(), 2100u);
  EXPECT_TRUE(std::ranges::is_sorted(all, {}, [](const Ref<Payable>& payable) { return payable->PlayerPayPoint(); }));
  std::vector<int> near;
  registry->RetrievePayableIndeces(100.f, 5.f, near, nullptr, true);
  // Payables stand 0.1 apart, so a reach of 5 to either side of 100 takes in about a hundred; 40
  // is a loose lower bound.
  EXPECT_GT(near.size(), 40u);
  EXPECT_TRUE(std::ranges::is_sorted(near));
}

TEST_F(PayableRegistry, ZonesThatTouchOverlapAndBlockersCountToo) {
  Add(0.f, "payablePlacementExclusionDistance: 1");
  // The payable's zone is -1 to 1 and the asked one 1 to 3. At 2.1 it begins at 1.1 and is clear.
  EXPECT_TRUE(registry->OverlapsAnyExclusions(2.f, 1.f, false)) << "the two zones share the point 1";
  EXPECT_FALSE(registry->OverlapsAnyExclusions(2.1f, 1.f, false));
  // From -5 to 5 neither edge of the asked zone lies inside the other, so a test of the edges
  // alone would not find this overlap.
  EXPECT_TRUE(registry->OverlapsAnyExclusions(0.f, 5.f, false)) << "a zone that covers the other";

  const Ref<PayableBlocker> blocker =
      Spawn("components: {PayableBlocker: {exclusionDistance: 1}}")->GetComponent<PayableBlocker>();
  blocker->setX(10.f);
  registry->AddBlocker(blocker);
  // The blocker covers 9 to 11 and the asked zone 10.5 to 12.5; the next one begins at 11.5 and is
  // clear of it.
  EXPECT_TRUE(registry->OverlapsAnyExclusions(11.5f, 1.f, false));
  EXPECT_FALSE(registry->OverlapsAnyExclusions(12.5f, 1.f, false));
}

TEST_F(PayableRegistry, TheSwitchesDecideWhatCanBePaid) {
  const Ref<CountingPayable> tagged = Add(0.f);
  tagged->setTag("ShopBow");
  const Ref<CountingPayable> other = Add(3.f);
  EXPECT_TRUE(registry->CanPay(other));

  registry->SetExclusivePayable("ShopBow");
  EXPECT_TRUE(registry->CanPay(tagged));
  EXPECT_FALSE(registry->CanPay(other));
  registry->SetExclusivePayable("");
  registry->SetPayableBlock(true);
  // The block is general: it also stops the payable that the exclusive tag had let through.
  EXPECT_FALSE(registry->CanPay(tagged));
}

}  // namespace
