/*
 * Tests how a wharf turns payments and work into a hull and then into a boat, and how its state
 * survives saving, catch-up and theft of a plank. A plank goes from available to stacked by a
 * payment and from stacked to built by work steps; once none is available or stacked, one more
 * payment launches the boat. Most tests use a small wharf written out in the fixture, and one uses
 * the game's prefab. The last group hangs on the same fixture, because its stolen planks are made
 * from the fixture's loose piece and take their looks from its wharf.
 */
#include "buildings/ship/wharf.h"

#include "buildings/bare_realm.h"
#include "buildings/ship/boat.h"
#include "buildings/ship/boat_part.h"
#include "buildings/ship/boat_push_position.h"
#include "buildings/ship/stolen_boat_part.h"
#include "buildings/ship/workable_wharf.h"
#include "common/scene/pool.h"
#include "engine/render/sprite_renderer.h"
#include "net/byte_manipulation.h"
#include "units/droppables/droppable.h"

namespace {

/// A wharf of ten planks, four work steps each, with a pool of loose pieces.
class WharfTest : public BareRealm {
 protected:
  void SetUp() override {
    BareRealm::SetUp();
    // Defined before the pool and the wharf, since both refer to the piece by this name.
    Content::Define("Tests/Piece", R"(
extends: Prefabs/Base/Droppable
components: {Droppable: {}}
children:
  - {name: Body, remove: [CircleCollider], components: {PolygonCollider: {}}}
  - {name: Look, components: {SpriteRenderer: {}, SpriteRendererFX: {}}}
)");
    Spawn("components: {Pool: {prefab: Tests/Piece}}")->GetComponent<Pool>()->Init(nullptr);

    // Ten children that differ only in their number, which serves as name, x position and sprite
    // part. The doubled braces come out of Format as single ones, while {0} is replaced by the
    // index.
    std::string parts;
    for (int index = 0; index < 10; ++index) {
      parts += Format(
          "  - {{name: Part{0}, position: [{0}, 0, 0], components: {{SpriteRenderer: {{sprite: "
          "\"Sprites/Buildings/Hull#part.{0}\"}}, PolygonCollider: {{points: "
          "[[0, 0], [1, 0], [1, 1], [0, 1]], isTrigger: true}}, BoatPart: {{}}}}}}\n",
          index);
    }
    wharf = Spawn(R"(
components:
  Wharf: {workPerPart: 4, boatPartPrefab: Tests/Piece, skeletonBase: ./Skeleton}
  WorkableWharf: {}
children:
  - {name: Skeleton}
)" + parts)
                ->GetComponent<Wharf>();
    RunFrames();
  }

  std::vector<BoatPart::State> States() const {
    std::vector<BoatPart::State> states;
    for (const Ref<BoatPart>& part : wharf->allParts()) states.push_back(part->state());
    return states;
  }

  // Lays out the states in the order of the plank list: Expect(8, 2, 0) is eight available
  // followed by two stacked. This order holds because planks are taken from the end of the list,
  // so built ones gather at the back and unpaid ones stay in front.
  static std::vector<BoatPart::State> Expect(int available, int stacked, int built) {
    std::vector<BoatPart::State> states(available, BoatPart::State::Available);
    states.insert(states.end(), stacked, BoatPart::State::Stacked);
    states.insert(states.end(), built, BoatPart::State::Built);
    return states;
  }

  Ref<Wharf> wharf;
};

TEST_F(WharfTest, EachPaymentBringsAPlankAndTheFourthWorkStepBuildsTheOldest) {
  ASSERT_EQ(wharf->numAvailableParts(), 10);
  wharf->Pay();
  wharf->Pay();
  EXPECT_EQ(States(), Expect(8, 2, 0));
  EXPECT_TRUE(realm().CheckWork(wharf->GetComponent<WorkableWharf>()));

  const Ref<WorkableWharf> site = wharf->GetComponent<WorkableWharf>();
  // OnJobFinish returns true while the plank still needs work and false on the step that completes
  // it, even though another plank is still stacked here.
  for (int step = 0; step < 3; ++step) EXPECT_TRUE(site->OnJobFinish(nullptr));
  EXPECT_FALSE(site->OnJobFinish(nullptr)) << "the plank is in place";
  EXPECT_EQ(wharf->allParts()[9]->state(), BoatPart::State::Built) << "the first to come is the first built";
  EXPECT_EQ(wharf->allParts()[8]->state(), BoatPart::State::Stacked);

  // A payment starts the count afresh.
  site->OnJobFinish(nullptr);
  // One step has already gone into the next plank. Were it still counted after this payment, the
  // third step of the loop below would be the fourth in all and would return false.
  wharf->Pay();
  for (int step = 0; step < 3; ++step) EXPECT_TRUE(site->OnJobFinish(nullptr));
  EXPECT_FALSE(site->OnJobFinish(nullptr));
  EXPECT_EQ(States(), Expect(7, 1, 2)) << "the fourth step after the payment built the next plank";
}

TEST_F(WharfTest, TheLastPaymentLaunchesTheBoatOnceTheHullIsWhole) {
  // The arguments are available, then stacked: none to buy, one loose, and the other nine built.
  wharf->CatchupBoat(0, 1);
  EXPECT_FALSE(wharf->CanPay(nullptr)) << "a plank still lies loose and none is left to buy";
  const Ref<WorkableWharf> site = wharf->GetComponent<WorkableWharf>();
  for (int step = 0; step < 4; ++step) site->OnJobFinish(nullptr);
  EXPECT_FALSE(realm().CheckWork(site));
  EXPECT_TRUE(wharf->CanPay(nullptr));

  EXPECT_EQ(States(), Expect(0, 0, 10));

  Content::Define("Tests/Boat", "components: {Boat: {}}");
  // The fixture's wharf names no boat, so one is given before the payment that launches it.
  wharf->boatPrefab = Content::Load<Boat>("Tests/Boat");
  // With no plank left to buy, this payment launches the boat in place of the skeleton, which is
  // switched off.
  wharf->Pay();
  ASSERT_TRUE(realm().boat);
  EXPECT_FLOAT_EQ(realm().boat->x(), wharf->skeletonBase->x());
  EXPECT_TRUE(wharf->boatLaunched());
  EXPECT_FALSE(wharf->skeletonBase->activeSelf());
  EXPECT_FALSE(wharf->allParts()[0]->activeInHierarchy());
  EXPECT_FALSE(wharf->CanPay(nullptr));
  EXPECT_TRUE(wharf->RetrieveData().As<WharfData>().boatLaunched);
}

TEST_F(WharfTest, CountsLeaveTheFirstPlanksToBuyAndBuildTheLast) {
  // Two available and three stacked leave 10 - 2 - 3 = 5 built.
  wharf->CatchupBoat(2, 3);
  EXPECT_EQ(States(), Expect(2, 3, 5));
  EXPECT_EQ(wharf->numAvailableParts(), 2);
  EXPECT_EQ(wharf->numStackedParts(), 3);

  const auto saved = wharf->RetrieveData().As<WharfData>();
  EXPECT_EQ(saved.numAvailableParts, 2);
  EXPECT_EQ(saved.numStackedParts, 3);
  EXPECT_FALSE(saved.boatLaunched);
}

// A catch-up whose plank counts are negative or more than the wharf has is dropped whole: the boat is neither launched
// nor laid out.
TEST_F(WharfTest, TakesNothingOfACatchUpWithPlankCountsItHasNot) {
  // A record from the wharf itself keeps whatever comes before the counts valid, so that only the
  // counts can be the cause of a refusal.
  Bytes record = wharf->GatherCatchupData().data;
  ASSERT_GE(record.size(), 5u);  // ends with launched, stacked, available
  // The counts are two 16-bit numbers, so they take up the last four bytes, and the byte before
  // them is the launched flag. It is set to 1 so that a wharf which took the flag before checking
  // the counts would show as launched.
  const size_t counts = record.size() - 4;
  record[counts - 1] = 1;

  // Five and six are each possible alone but make eleven together, one more than the wharf has.
  // Eleven stacked is too many by itself.
  for (const auto& [stacked, available] : {std::pair{-1, 0}, {0, -1}, {5, 6}, {11, 0}}) {
    SCOPED_TRACE(Format("{0} stacked, {1} available", stacked, available));
    for (const auto& [at, count] : {std::pair{counts, stacked}, {counts + 2, available}}) {
      const auto bytes = ByteManipulation::StructureToBytes(static_cast<int16_t>(count));
      std::ranges::copy(bytes, record.begin() + static_cast<std::ptrdiff_t>(at));
    }
    const LogCapture log(LogCapture::ExpectFaults);
    wharf->ApplyCatchupData(record);
    EXPECT_TRUE(log.Contains("planks"));
    EXPECT_FALSE(wharf->boatLaunched());
    EXPECT_EQ(wharf->numAvailableParts(), 10);
    EXPECT_EQ(wharf->numStackedParts(), 0);
  }
}

}  // namespace

namespace {

using ShipTemplates = BareRealm;

TEST_F(ShipTemplates, TheWharfTakesTwelvePlanksAndLaunchesTheBoatOfItsTemplate) {
  // Set up before the wharf is paid, so that there are loose pieces to bring.
  for (const char* pool : {"Object Pools/Common/BoatPart", "Object Pools/Common/StolenBoatPart"}) {
    Instantiate(Content::Load<Pool>(pool))->Init(nullptr);
  }
  const Ref<Wharf> wharf =
      Instantiate(Content::Load<Wharf>("Prefabs/Buildings and Interactive/Wharf"), Placement{.parent = gameLayer});
  RunFrames();
  ASSERT_EQ(wharf->numAvailableParts(), 12);

  wharf->Pay();
  // Only one payment has been made, so the one loose piece in the scene must belong to the last
  // plank of the list.
  const Ref<Droppable> piece = Scenes::FindComponent<Droppable>();
  ASSERT_TRUE(piece);
  const Ref<BoatPart> plank = wharf->allParts().back();
  EXPECT_EQ(plank->loosePart, piece);
  EXPECT_EQ(piece->GetComponentInChildren<SpriteRenderer>()->sprite, plank->GetComponent<SpriteRenderer>()->sprite);
  // The step count comes from the prefab, so the test holds if the template asks for more or less
  // work.
  for (int step = 0; step < wharf->workPerPart; ++step) wharf->DoWork();
  RunSeconds(1.f);
  EXPECT_FALSE(piece->activeInHierarchy()) << "the piece has flown into its place";
  EXPECT_TRUE(plank->GetComponent<SpriteRenderer>()->enabled());

  // Counts the remaining planks as built, which spares eleven rounds of payment and work, so that
  // the next payment is the launching one.
  wharf->CatchupBoat(0, 0);
  wharf->Pay();
  RunFrames();
  ASSERT_TRUE(realm().boat);
  EXPECT_EQ(realm().boat->GetComponentsInChildren<BoatPushPosition>().size(), 2u);
}

}  // namespace

namespace {

/// A wharf of ten planks, and the copy of a plank that a troll carries off.
class StolenPlankTest : public WharfTest {
 protected:
  // Needs the fixture's SetUp to have run, as that is where Tests/Piece is defined.
  static Ref<StolenBoatPart> Dummy() {
    return Spawn("{extends: Tests/Piece, components: {StolenBoatPart: {}}}")->GetComponent<StolenBoatPart>();
  }
};

TEST_F(StolenPlankTest, ALoadedDummyTakesTheLooksOfItsPlankAndKeepsItsIndexWithoutAWharf) {
  const Ref<StolenBoatPart> withWharf = Dummy();
  withWharf->ApplyData(StolenBoatPartData{4});
  EXPECT_EQ(withWharf->PartIndex, 4);
  const Ref<Sprite> look = withWharf->GetComponentInChildren<SpriteRenderer>()->sprite;
  EXPECT_TRUE(look);
  EXPECT_EQ(look, wharf->allParts()[4]->GetComponent<SpriteRenderer>()->sprite);
  EXPECT_EQ(withWharf->RetrieveData().As<StolenBoatPartData>().partIndex, 4);

  Destroy(wharf->object());
  // The destruction takes a frame to show, and the realm's reference must be empty before the
  // second dummy is loaded. With no plank to copy from, the index must still be kept.
  RunFrames();
  ASSERT_FALSE(realm().wharf);
  const Ref<StolenBoatPart> withoutWharf = Dummy();
  withoutWharf->ApplyData(StolenBoatPartData{7});
  EXPECT_EQ(withoutWharf->PartIndex, 7);
}

// A dummy's place from a file or from the host's catch-up that names none of the wharf's planks is logged, and the
// dummy keeps its template's looks: nothing is read from outside the wharf's planks.
TEST_F(StolenPlankTest, ADummyOfAPlaceOutsideTheWharfsPlanksKeepsItsOwnLooks) {
  const Ref<StolenBoatPart> dummy = Dummy();
  const Ref<SpriteRenderer> look = dummy->GetComponentInChildren<SpriteRenderer>();
  // The look starts out empty, so a sprite found later could only have come from a plank.
  ASSERT_FALSE(look->sprite);
  // The valid places are 0 to 9, so -1 and 10 lie just outside at either end.
  for (const int index : {-1, 10, INT_MAX}) {
    for (const bool fromFile : {true, false}) {
      SCOPED_TRACE(Format("{0} from the {1}", index, fromFile ? "file" : "host"));
      const LogCapture log;
      if (fromFile) {
        dummy->ApplyData(StolenBoatPartData{index});
      } else {
        // The host's record is the bare index. It is written through a shared static buffer, so it
        // is copied out into bytes of its own before it is applied.
        ByteBuffer::PrepWriteBuffer();
        ByteBuffer::Write(index);
        dummy->ApplyCatchupData(Bytes(ByteBuffer::Written().begin(), ByteBuffer::Written().end()));
      }
      EXPECT_TRUE(log.Contains("Invalid part"));
      EXPECT_FALSE(look->sprite);
    }
  }
}

}  // namespace
