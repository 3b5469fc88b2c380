/*
 * Checks where and when the ShopPlanner puts up shops, and what becomes of those that have to
 * wait. An ask places a shop at once or, when no room is found, leaves it in a queue, which goes
 * into the save and is tried again when the border changes. A placed shop that is not within walls
 * of its age sinks and returns to the queue with its stock. The first cases use the planner's
 * lists alone; the placement cases need managers, a border and running time for its routines. The
 * choice of free spots for idling is covered between them.
 */
#include "economy/shops/shop_planner.h"

#include "buildings/castle/castle.h"
#include "common/scene/managers.h"
#include "common/units/mover.h"
#include "economy/payable_blocker.h"
#include "economy/payable_manager.h"
#include "economy/shops/payable_shop.h"
#include "economy/shops/shop_tag.h"
#include "realm/dominion.h"
#include "routine/events/skein_behaviour_time.h"
#include "support/realm_fixture.h"
#include "support/testing.h"
#include "units/droppables/droppable.h"

namespace {

// The planner stands alone here, and its shops are bare objects with a ShopTag that the tests add
// and remove by hand.
class ShopPlannerTest : public testing::Test {
 protected:
  Ref<SceneObject> Shop(ShopType type) {
    return Spawn(Format("components: {{ShopTag: {{type: {0}}}}}", static_cast<int>(type)));
  }

  const Ref<ShopPlanner> planner = Spawn("components: {ShopPlanner: {}}")->GetComponent<ShopPlanner>();
};

TEST_F(ShopPlannerTest, AShopThatGoesLeavesItsSuccessorInPlace) {
  const Ref<SceneObject> sinking = Shop(ShopType::Scythe);
  planner->AddShop(sinking);
  // With an object as second argument the question is whether that very object holds the entry of
  // its kind, and not just whether some shop does.
  EXPECT_TRUE(planner->HasPlacedShop(ShopType::Scythe, sinking));

  const Ref<SceneObject> successor = Shop(ShopType::Scythe);
  {
    LogCapture log;
    planner->AddShop(successor);
    EXPECT_TRUE(log.Contains("existing entry will be overwritten"));
  }
  // There is one entry for each kind, and the successor has taken it over. Removing the sinking
  // shop must therefore compare objects: going by kind would strike out the successor.
  planner->RemoveShop(sinking);
  EXPECT_TRUE(planner->HasPlacedShop(ShopType::Scythe, successor));
  EXPECT_EQ(planner->shops().size(), 1u);
  planner->RemoveShop(successor);
  EXPECT_FALSE(planner->HasPlacedShop(ShopType::Scythe));
}

TEST_F(ShopPlannerTest, AKindIsQueuedOnceAndTheQueueKeepsItsSidesInTheSave) {
  planner->QueueNewShopForPlacement(ShopType::Forge);
  {
    LogCapture log;
    planner->QueueNewShopForPlacement(ShopType::Forge);
    EXPECT_TRUE(log.Contains("Tried to add already queued shop"));
  }
  planner->QueueNewShopForPlacement(ShopType::PikeLeft, Side::Left);
  planner->QueueNewShopForPlacement(ShopType::NinjaRight, Side::Right);
  std::vector<SerializableShopPlaceQueueData> saved;
  planner->PopulateShopQueueData(saved);
  ASSERT_EQ(saved.size(), 3u);
  // The save writes the side as a number: 0 for none, -1 for left and 1 for right. Loading must
  // turn 0 back into no side at all.
  EXPECT_EQ(saved[0].shopSide, 0);
  EXPECT_EQ(saved[1].shopSide, -1);
  EXPECT_EQ(saved[2].shopSide, 1);

  const Ref<ShopPlanner> loaded = Spawn("components: {ShopPlanner: {}}")->GetComponent<ShopPlanner>();
  loaded->ApplyShopQueueData(saved);
  const auto& queue = loaded->queuedShopPlacements();
  ASSERT_EQ(queue.size(), 3u);
  EXPECT_FALSE(queue[0].shopSide.has_value());
  EXPECT_EQ(queue[1].shopSide, Side::Left);
  EXPECT_EQ(queue[2].shopSide, Side::Right);
}

// A saved queue entry of a kind that names no shop is left out, with the error logged; the entries around it load.
TEST_F(ShopPlannerTest, ASavedQueueEntryOfNoKindIsLeftOut) {
  // The three values lie below the range of kinds, at its very end and far beyond it.
  for (const int kind : {-1, static_cast<int>(ShopType::Total), 999}) {
    // The bad entry stands between two good ones, so a loader that stopped at it would lose the
    // left pike shop.
    const std::vector<SerializableShopPlaceQueueData> saved = {
        {ShopType::Forge, 0, 2}, {static_cast<ShopType>(kind), 1, 3}, {ShopType::PikeLeft, -1, -4}};
    const Ref<ShopPlanner> loaded = Spawn("components: {ShopPlanner: {}}")->GetComponent<ShopPlanner>();
    LogCapture log;
    loaded->ApplyShopQueueData(saved);
    EXPECT_TRUE(log.Contains("A saved shop of unknown kind")) << kind;
    const auto& queue = loaded->queuedShopPlacements();
    ASSERT_EQ(queue.size(), 2u) << kind;
    EXPECT_EQ(queue[0].shopType, ShopType::Forge);
    EXPECT_EQ(queue[1].shopType, ShopType::PikeLeft);
    EXPECT_EQ(queue[1].numItems, 0) << "a stock below none is none";
  }
}

TEST_F(ShopPlannerTest, AnOldPikeShopBecomesOneOnEachSide) {
  // The one old entry has no side, and the check replaces it with two, the left one first.
  planner->ApplyShopQueueData({{ShopType::Pike_OLDHANDLE, 0, 2}});
  planner->ValidateSidedShopStatus();
  const auto& queue = planner->queuedShopPlacements();
  ASSERT_EQ(queue.size(), 2u);
  EXPECT_EQ(queue[0].shopType, ShopType::PikeLeft);
  EXPECT_EQ(queue[0].shopSide, Side::Left);
  EXPECT_EQ(queue[1].shopType, ShopType::PikeRight);
}

TEST(IdlingAreas, ASpotIsFreeNearTheCampButNotAtItNorByAFixedPayable) {
  Spawn("components: {Managers: {}, PayableManager: {}}");
  EXPECT_FALSE(IdlingAreas::IsSpotFree(0.f, -30.f, 30.f)) << "the campfire itself";
  EXPECT_TRUE(IdlingAreas::IsSpotFree(2.f, -30.f, 30.f));
  // 23.9 lies within 24, and 2 in the next check within the border of 2.1, each by 0.1. Both are
  // refused because a spot has a width that must fit in as well as its middle.
  EXPECT_FALSE(IdlingAreas::IsSpotFree(23.9f, -30.f, 30.f)) << "it reaches beyond 24";
  EXPECT_FALSE(IdlingAreas::IsSpotFree(2.f, -30.f, 2.1f)) << "beyond the border";

  Spawn("{position: [5, 0, 0], components: {ShopTag: {}, PayableShop: {maxItems: 1}}}");
  EXPECT_FALSE(IdlingAreas::IsSpotFree(5.f, -30.f, 30.f)) << "a shop stands there";
  // This one has a payable shop just like the one at 5; what sets it apart is that it can move.
  const Ref<SceneObject> walker =
      Spawn("{position: [9, 0, 0], components: {Rigidbody: {}, Mover: {}, PayableShop: {maxItems: 1}}}");
  EXPECT_TRUE(IdlingAreas::IsSpotFree(9.f, -30.f, 30.f)) << "one that walks about is in nobody's way for long";

  IdlingAreas areas;
  const FloatRange fallback = areas.GetIdlingArea(walker->GetComponent<Mover>());
  EXPECT_EQ(fallback.min, -4.f) << "with no areas, around the campfire";
  EXPECT_EQ(fallback.max, 4.f);
}

}  // namespace

namespace {

using PikeShopPairing = RealmTest;

// A pike shop stands on each side of the town of stone, and of none below it: a town of wood has none to miss.
TEST_F(PikeShopPairing, IsLookedForFromTheTownOfStoneOn) {
  // The two levels lie on either side of the step to stone, so the pair shows where the rule
  // begins.
  for (const auto& [level, isPaired] : {std::pair{"Castle4", false}, std::pair{"Castle5", true}}) {
    SCOPED_TRACE(level);
    const Ref<SceneObject> castle =
        Spawn(Format("{{extends: \"Prefabs/Buildings and Interactive/{0}\", position: [0, 0.875, 0]}}", level));
    // The castle has to be known to the dominion before the planner is asked, since its level
    // decides whether a second shop is looked for; the next line makes sure of it.
    RunFrames(2);
    ASSERT_EQ(Managers::Inst()->dominion->castle->object(), castle);

    const Ref<ShopPlanner> planner = Spawn("components: {ShopPlanner: {}}")->GetComponent<ShopPlanner>();
    // Only the left shop is queued, so the right one can come from nowhere but the check itself.
    planner->ApplyShopQueueData({{ShopType::PikeLeft, -1, 0}});
    LogCapture log;
    planner->ValidateSidedShopStatus();
    EXPECT_EQ(planner->IsPlacedOrQueued(ShopType::PikeRight), isPaired);
    EXPECT_EQ(log.Contains("Didn't find a right pikeshop"), isPaired);

    // Both go, and a frame runs to carry it out, so that the next level is not measured against
    // this castle.
    Destroy(castle);
    Destroy(planner->object());
    RunFrames(1);
  }
}

/// A realm without walls, whose borders lie 20 out on either side of a campfire at 0.
class ShopPlacement : public testing::Test {
 protected:
  void SetUp() override {
    // The planner's routines run on the game's clock.
    if (!SkeinBehaviourTime::default_()) SkeinBehaviourTime::CreateDefault();
    const LogCapture startUp(LogCapture::ExpectFaults);
    managers = Spawn(R"(
components: {Managers: {}}
children:
  - {name: Stats, components: {Stats: {}}}
  - {name: Dominion, components: {Dominion: {}}}
  - {name: PayableManager, components: {PayableManager: {}}}
  - {name: DroppableRegistrar, components: {DroppableRegistrar: {}}}
  - name: ShopPlanner
    components:
      ShopPlanner:
        shopPrefabs: ["Prefabs/Buildings and Interactive/ShopHammer", "Prefabs/Buildings and Interactive/ShopScythe",
                      "Prefabs/Buildings and Interactive/ShopForge"]
)");
    dominion = managers->GetComponentInChildren<Dominion>();
    // The dominion is switched off before its border is set by hand, so that the planner works
    // with these numbers and not with a border worked out from walls.
    dominion->setEnabled(false);
    dominion->border = {-20.f, 20.f};
    planner = managers->GetComponentInChildren<ShopPlanner>();
    RunFrames(1);
  }
  void TearDown() override {
    // Shops and blockers left standing would take up room in the next test and shift the places
    // that it expects.
    for (const Ref<Scene>& scene : Scenes::all()) Scenes::Unload(scene);
  }

  Ref<SceneObject> managers;
  Ref<Dominion> dominion;
  Ref<ShopPlanner> planner;
};

TEST_F(ShopPlacement, AShopStandsAtTheFirstPlaceClearOfOthersFromTheMiddleOut) {
  // The camp's zone reaches to 3, and the hammer shop adds 1.5 of its own. Zones that touch count
  // as overlapping, so 4.5 itself is still refused and the search goes one step on.
  Spawn("components: {PayableBlocker: {exclusionDistance: 3}}");
  ASSERT_TRUE(planner->AttemptPlaceShop(ShopType::Hammer, std::nullopt, true, 0));
  const std::optional<float> at = planner->GetShopPosition(ShopType::Hammer);
  ASSERT_TRUE(at);
  EXPECT_GT(*at, 4.5f) << "its zone of 1.5 may not touch the camp's";
  EXPECT_LT(*at, 5.1f) << "the first step that is clear, on the right";
  EXPECT_FALSE(planner->AttemptPlaceShop(ShopType::Hammer, std::nullopt, true, 0)) << "one of each kind";
}

// The opening realm: the castle at the campfire, a shop 7 out on either side, and the first walls just beyond them.
// A shop's zone is about as wide as the shop itself, so one more still stands between the castle and either shop.
TEST_F(ShopPlacement, AnotherShopStandsBetweenTheCastleAndTheFirstShops) {
  Spawn("components: {PayableBlocker: {exclusionDistance: 1}}");
  Instantiate(Content::Load<PayableShop>("Prefabs/Buildings and Interactive/ShopBow"), Vector3(-7.f, 0.f, 0.f));
  Instantiate(Content::Load<PayableShop>("Prefabs/Buildings and Interactive/ShopScythe"), Vector3(7.f, 0.f, 0.f));
  dominion->border = {-9.f, 9.f};
  ASSERT_TRUE(planner->AttemptPlaceShop(ShopType::Hammer, std::nullopt, true, 0));
  const std::optional<float> at = planner->GetShopPosition(ShopType::Hammer);
  ASSERT_TRUE(at);
  // The castle's zone reaches to 1 and the hammer shop's own is 1.5, so it has to stand beyond
  // 2.5. Either side will do, hence the distance without its sign.
  EXPECT_GT(std::abs(*at), 2.f);
  EXPECT_LT(std::abs(*at), 5.f);
}

TEST_F(ShopPlacement, AShopWaitsForTheScytheAndForWallsOfItsAge) {
  LogCapture log;
  // No scythe shop stands yet, so the forge is turned down before any search for a place, and so
  // without an entry in the queue.
  EXPECT_FALSE(planner->AttemptPlaceShop(ShopType::Forge, std::nullopt, true, 0));
  EXPECT_FALSE(planner->AttemptPlaceShop(ShopType::Scythe, std::nullopt, true, 2));
  EXPECT_TRUE(log.Contains("Couldn't find position for shop")) << "no wall of wood stands anywhere";
  const auto& queue = planner->queuedShopPlacements();
  ASSERT_EQ(queue.size(), 1u) << "only a shop that found no room is queued; the forge is asked for again";
  EXPECT_EQ(queue[0].shopType, ShopType::Scythe);
  EXPECT_EQ(queue[0].numItems, 2) << "it keeps the stock that it is to come back with";
}

// Its search steps a fifth of the zone at a time: a template whose zone has no width is not searched, and it waits.
TEST_F(ShopPlacement, AShopWhoseZoneHasNoWidthWaitsAndIsNotSearchedFor) {
  // The object is inactive so that it serves as a template only and does not count as a shop that
  // stands in the realm.
  const Ref<SceneObject> narrow = Spawn(R"({extends: "Prefabs/Buildings and Interactive/ShopBow", active: false,
                                           components: {PayableShop: {payablePlacementExclusionDistance: 0}}})");
  planner->shopPrefabs.push_back(narrow->GetComponent<ShopTag>());
  // The planner had already started in SetUp, so its start is run again for the template that has
  // just been added to the list.
  planner->OnStart();
  LogCapture log;
  // A fifth of 0 is 0: a search with that step would never leave the place where it began, so the
  // ask has to end before it.
  EXPECT_FALSE(planner->AttemptPlaceShop(ShopType::Bow, std::nullopt, true, 0));
  EXPECT_TRUE(log.Contains("needs an exclusion distance above 0"));
  ASSERT_EQ(planner->queuedShopPlacements().size(), 1u);
  EXPECT_EQ(planner->queuedShopPlacements()[0].shopType, ShopType::Bow);
}

TEST_F(ShopPlacement, APlacedEntryLeavesTheQueueAndOneOfItsKindThatFoundNoRoomStays) {
  // This zone runs from -20 to 0, which is all that the border leaves on the left, so only an ask
  // for the right side can succeed.
  Spawn("{position: [-10, 0, 0], components: {PayableBlocker: {exclusionDistance: 10}}}");  // the whole left side
  planner->OnLevelLoaded();
  RunSeconds(0.5f);
  // Two asks for one kind, as a shop taken down and asked for again leaves them.
  planner->ApplyShopQueueData({{ShopType::Hammer, -1, 1}, {ShopType::Hammer, 1, 2}});
  // The queue was filled after the level had been dealt with, so it is this call that has the
  // waiting shops tried again.
  planner->OnBorderUpdate();
  RunSeconds(0.5f);
  ASSERT_TRUE(planner->GetShopPosition(ShopType::Hammer));
  EXPECT_GT(*planner->GetShopPosition(ShopType::Hammer), 0.f);
  const auto& queue = planner->queuedShopPlacements();
  ASSERT_EQ(queue.size(), 1u);
  // The left entry comes first and finds no room, while the second is placed. Striking out the
  // first entry of the kind would remove the wrong one and leave a stock of 2 behind.
  EXPECT_EQ(queue[0].shopSide, Side::Left) << "the entry that was placed is the one that goes";
  EXPECT_EQ(queue[0].numItems, 1);
}

TEST_F(ShopPlacement, AShopBeyondWallsOfItsAgeSinksAndWaitsWithItsStock) {
  const Ref<PayableShop> scythe =
      Instantiate(Content::Load<PayableShop>("Prefabs/Buildings and Interactive/ShopScythe"), Vector3(3.f, 0.f, 0.f));
  // The shop was not placed by the planner, yet it has to be entered by the time it stands, or the
  // check of the walls would pass it by.
  ASSERT_TRUE(planner->HasPlacedShop(ShopType::Scythe));
  for (int tool = 0; tool < 2; ++tool) {
    scythe->AddItem(Spawn("{extends: Prefabs/Base/Droppable, components: {Droppable: {pauseAnimationWhenFake: false}}}")
                        ->GetComponent<Droppable>());
  }
  const float startY = scythe->y();

  // No walls of wood stand in this realm, so the check that follows the loading finds the scythe
  // shop out of bounds.
  planner->OnLevelLoaded();
  // 0.6 seconds falls within the one second that the sinking takes, so the shop is caught half
  // way; the further second below brings it past the end.
  RunSeconds(0.6f);
  ASSERT_TRUE(scythe);
  EXPECT_LT(scythe->y(), startY) << "it sinks";
  EXPECT_FALSE(scythe->enabled()) << "and cannot be paid meanwhile";
  RunSeconds(1.f);
  EXPECT_FALSE(scythe) << "gone after a second";
  EXPECT_FALSE(planner->HasPlacedShop(ShopType::Scythe));
  const auto& queue = planner->queuedShopPlacements();
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue[0].shopType, ShopType::Scythe);
  // The two tools on the rack are counted before the shop is destroyed, or there would be nothing
  // left to count.
  EXPECT_EQ(queue[0].numItems, 2);
}

}  // namespace
