#include "soldiers/ninja.h"

#include <optional>
#include "citizens/peasant.h"
#include "common/scene/pool.h"
#include "economy/shops/shop_planner.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "soldiers/hiding_spot.h"
#include "units/damage_source.h"
#include "units/damageable.h"
#include "units/little_world.h"

namespace {

/// A little world with a shop planner, among whose placed shops a ninja looks for his side's dojo.
class DojoWorld : public LittleWorld {
 public:
  DojoWorld() {
    const Ref<SceneObject> planner = ::Spawn("{name: ShopPlanner, components: {ShopPlanner: {}}}");
    planner->SetParent(managers);
    Managers::Inst()->shopPlanner = planner->GetComponent<ShopPlanner>();
  }

  /// The realm, with its border at `left` and `right`.
  static Dominion& Bordered(float left, float right) {
    Dominion& realm = *Managers::Inst()->dominion;
    realm.border.left = left;
    realm.border.right = right;
    return realm;
  }

  /// A ninja at `x`, sent to `side` when one is given, after half a second in which to settle.
  Ref<Ninja> Hire(float x, std::optional<Side> side = {}) {
    const Ref<Ninja> ninja = Spawn<Ninja>("Prefabs/Characters/Ninja", x);
    if (side) ninja->SendSide(*side);
    RunSeconds(0.5f);
    return ninja;
  }
};

TEST(Ninja, SetsOffToBeHiddenByTheTwentiethHour) {
  DojoWorld world;
  const Ref<Ninja> ninja = world.Hire(5.f);
  Director& clock = *Managers::Inst()->director;
  clock.AdvanceTimeTo(12.f);
  EXPECT_FALSE(ninja->IsAmbushTime()) << "at noon he has time";
  clock.AdvanceTimeTo(19.99f);
  EXPECT_TRUE(ninja->IsAmbushTime()) << "and none left just before the twentieth hour";
}

TEST(Ninja, HiddenForTheAmbushHeCannotBeHurt) {
  DojoWorld world;
  Dominion& realm = DojoWorld::Bordered(-10.f, 10.f);
  world.Spawn("Prefabs/Objects/HidingSpot", 14.f);
  const Ref<Ninja> ninja = world.Hire(5.f);
  realm.BecomeUnsafe();
  ASSERT_TRUE(RunUntil([&] { return ninja->state() == Ninja::State::HidingForAmbush; }, 30.f)) << "he hides at night";
  EXPECT_NEAR(ninja->x(), 14.f, 0.5f) << "in the spot beyond the wall";
  // Attackers ask before they strike.
  const Ref<Damageable> body = ninja->GetComponent<Damageable>();
  for (const DamageSource source : {DamageSource::Troll, DamageSource::Stealer, DamageSource::Crusher}) {
    EXPECT_FALSE(body->IsDamagedBy(source)) << "nothing reaches him there";
  }
}

TEST(Ninja, BeatenHeVanishesInSmokeAndIsDemotedInsideTheBorder) {
  DojoWorld world;
  const Dominion& realm = DojoWorld::Bordered(-20.f, 20.f);
  const Ref<Ninja> ninja = world.Hire(25.f, Side::Right);
  const Ref<SceneObject> troll = Spawn("{}");
  const Ref<Damageable> body = ninja->GetComponent<Damageable>();
  for (int hit = 0; hit < 3 && body->hitPoints() > 0; ++hit) {
    body->ReceiveDamage(1, troll, DamageSource::Troll);
    RunFrames();
  }
  ASSERT_EQ(body->hitPoints(), 0);
  EXPECT_TRUE(ninja->activeInHierarchy()) << "the last hit does not demote him";

  RunSeconds(1.05f);
  EXPECT_NEAR(ninja->x(), realm.GetBorderSide(Side::Right) - 5.f, 0.1f) << "he reappears five inside the border";
  EXPECT_TRUE(ninja->activeInHierarchy());
  ASSERT_TRUE(RunUntil([&] { return !ninja->activeInHierarchy(); }, 0.5f)) << "and is demoted 0.4 s later";
  EXPECT_EQ(LittleWorld::Count<Peasant>(), 1);
}

// Only a spot beyond the border is taken; one right on it lies within the realm.
TEST(Ninja, TakesOnlyAHidingSpotBeyondTheBorder) {
  for (const float spotX : {10.f, 12.f}) {
    DojoWorld world;
    DojoWorld::Bordered(-10.f, 10.f);
    const Ref<HidingSpot> spot = world.Spawn<HidingSpot>("Prefabs/Objects/HidingSpot", spotX);
    world.Hire(5.f);
    EXPECT_EQ(spot->IsOccupied(), spotX > 10.f) << "a spot at " << spotX;
  }
}

// A ninja who leaves play gives up his spot, so that the next one can have it.
TEST(Ninja, ADespawnedNinjaFreesHisHidingSpot) {
  DojoWorld world;
  DojoWorld::Bordered(-10.f, 10.f);
  const Ref<HidingSpot> spot = world.Spawn<HidingSpot>("Prefabs/Objects/HidingSpot", 14.f);
  const Ref<Ninja> first = world.Hire(5.f);
  ASSERT_TRUE(spot->IsOccupied());
  Pool::Despawn(first->object());
  RunFrames(2);
  EXPECT_FALSE(spot->IsOccupied());
  world.Hire(4.f);
  EXPECT_TRUE(spot->IsOccupied()) << "the next ninja takes it";
}

// He casts from the water's edge, nearer than he stands. Despawned there, his next life from the pool stands at a
// ninja's own depth.
TEST(Ninja, DespawnedAtTheWatersEdgeHeComesBackAtHisOwnDepth) {
  DojoWorld world;
  LittleWorld::SetHour(12.f);
  const Ref<Ninja> ninja = world.Hire(3.f);
  const float standing = ninja->z();
  ninja->ApplyData(NinjaData{.assignedSide = Side::Right, .isFisher = true});
  ASSERT_TRUE(RunUntil([&] { return ninja->state() == Ninja::State::Fishing; }, 10.f));
  world.Spawn("Prefabs/Wildlife/Fish", 6.f);
  Managers::Inst()->dominion->ReassignFishing();
  ASSERT_TRUE(RunUntil([&] { return std::abs(ninja->z() - standing) > 0.5f; }, 30.f)) << "he casts at the water";
  Pool::Despawn(ninja->object());
  RunFrames(2);
  const Ref<Ninja> again = world.Hire(-4.f);
  ASSERT_EQ(again, ninja);
  EXPECT_NEAR(again->z(), standing, 0.05f);
}

}  // namespace
