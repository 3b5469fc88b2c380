/*
 * Takes a boat from being pushed along the shore, through waiting at its sail position and calling
 * its passengers, to setting sail. The boat's state field carries it through these stages, and
 * several tests set it directly to begin in the middle. The realm is switched off and serves only
 * as a register of knights, work and the player. Time passes only where a test runs frames or
 * seconds, so checks made before that see what the call itself did.
 */
#include "buildings/ship/boat.h"

#include "buildings/bare_realm.h"
#include "buildings/ship/boat_push_position.h"
#include "buildings/ship/boat_sail_position.h"
#include "citizens/worker.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "soldiers/knight.h"

namespace {

// Launch must come before anything that uses the boat or the dock. A second call replaces the
// three references but leaves the earlier shore in the scene, so a test that wants it gone
// destroys it first.
class BoatTest : public BareRealm {
 protected:
  // A boat at 0 and, `dockX` away, a sail position that stays switched off: only its place matters here.
  void Launch(float dockX) {
    shore = Spawn(R"(
children:
  - name: Boat
    position: [0, -0.71875, 0]
    components:
      Boat: {body: ./Body, sailPosition: ../Dock:BoatSailPosition}
    children:
      - {name: Body}
      - {name: PushA, components: {BoatPushPosition: {}}}
      - {name: PushB, components: {BoatPushPosition: {}}}
  - {name: Dock, active: false, components: {BoatSailPosition: {}}}
)");
    boat = shore->FindChild("Boat")->GetComponent<Boat>();
    dock = shore->FindChild("Dock")->GetComponent<BoatSailPosition>();
    dock->setX(dockX);
    RunFrames();
  }

  // Fills the push positions in order with a new idle worker each. There are two, and at() throws
  // if more pushers are asked for.
  void Push(int pushers) {
    const auto positions = boat->GetComponentsInChildren<BoatPushPosition>();
    for (int index = 0; index < pushers; ++index) {
      positions.at(index)->StartJob(IdleWorker());
    }
  }

  // Lets a second of the game pass and returns the signed distance, which is negative for a boat
  // going left.
  float SpeedOverOneSecond() {
    const float from = boat->x();
    RunSeconds(1.f);
    return boat->x() - from;
  }

  Ref<SceneObject> shore;
  Ref<Boat> boat;
  Ref<BoatSailPosition> dock;
};

TEST_F(BoatTest, EachPusherAddsPushSpeedAndTheForestSlowsThemDown) {
  struct Case {
    int pushers;
    bool inForest;
    float speed;
  };
  // Each pusher adds 0.2, so two make 0.4. The forest leaves six tenths of that, which is 0.24.
  for (const Case& test : {Case{0, false, 0.f}, Case{1, false, 0.2f}, Case{2, false, 0.4f}, Case{2, true, 0.24f}}) {
    Launch(50.f);
    if (test.inForest)
      Spawn("layer: Forest\nposition: [0, 2, 0]\ncomponents: {BoxCollider: {isTrigger: true, size: [20, 4]}}");
    Push(test.pushers);
    RunFrames();
    EXPECT_NEAR(SpeedOverOneSecond(), test.speed, 0.01f) << test.pushers << (test.inForest ? " in the forest" : "");
    EXPECT_EQ(realm().CheckWork(boat->GetComponentInChildren<BoatPushPosition>()), true);
    // The old boat and its pushers must be gone before the next case launches its own.
    Destroy(shore);
    RunFrames();
  }
}

TEST_F(BoatTest, StopsAtTheSailPositionAndWaitsForTheMonarch) {
  // The dock is only 0.1 away, within the 0.125 allowed below, so the boat has arrived after
  // Launch's frames without a push.
  Launch(0.1f);
  EXPECT_EQ(boat->state, Boat::State::WaitingForPlayer);
  EXPECT_EQ(dock->boat(), boat);

  Launch(-3.f);
  Push(2);
  ASSERT_TRUE(RunUntil([&] { return boat->state == Boat::State::WaitingForPlayer; }, 60.f));
  EXPECT_NEAR(boat->x(), -3.f, 0.125f);
  EXPECT_LT(boat->localScale().x, 0.f) << "it faces the way it went";
  EXPECT_FLOAT_EQ(SpeedOverOneSecond(), 0.f);
}

TEST_F(BoatTest, SailsOnceNoHermitIsOnHisWayAndGathersSpeed) {
  Launch(30.f);
  // Setting the state skips the monarch's boarding. With no hermits in this realm there is nobody
  // to wait for, and the next frames set sail.
  boat->state = Boat::State::WaitingForPassengers;
  RunFrames();
  EXPECT_EQ(boat->state, Boat::State::Sailing);
  // The boat starts slowly, so it gets five seconds to reach its full speed before that is
  // measured.
  RunSeconds(5.f);
  EXPECT_NEAR(SpeedOverOneSecond(), boat->sailSpeed, 0.01f);
}

TEST_F(BoatTest, ALoadedBoatThatHadSetSailWaitsAtTheDockAgain) {
  Launch(20.f);
  boat->state = Boat::State::Sailing;
  const SavedRecord saved = boat->RetrieveData();

  Launch(20.f);
  // No frame runs between the load and the checks, so reading the record must itself turn Sailing
  // into WaitingForPlayer and make the boat known to its dock.
  boat->ApplyData(saved);
  EXPECT_EQ(boat->state, Boat::State::WaitingForPlayer);
  EXPECT_EQ(dock->boat(), boat);
  EXPECT_FALSE(boat->HasSummonedPassengers);
}

TEST_F(BoatTest, TheBellCallsKnightsOnlyToTheFreePlaces) {
  Launch(0.1f);
  std::vector<Ref<Knight>> knights;
  for (int index = 0; index < 5; ++index) {
    knights.push_back(Spawn("active: false\ncomponents: {Knight: {}}")->GetComponent<Knight>());
    realm().AddKnight(knights.back());
  }
  // With one squire counted, two of the five knights are called. Once numKnights is 2 as well, the
  // bell calls nobody.
  boat->numSquires = 1;
  boat->OnBoatSummonBellRang();
  EXPECT_TRUE(boat->HasSummonedPassengers);
  EXPECT_TRUE(realm().CheckWork(boat));
  EXPECT_EQ(std::ranges::count_if(knights, [](const Ref<Knight>& knight) { return knight->summonedToBoat; }), 2);
  EXPECT_TRUE(knights[0]->summonedToBoat) << "in the realm's order";

  // The marks of the first bell are cleared by hand, or the second count would include them.
  for (const Ref<Knight>& knight : knights) knight->summonedToBoat = false;
  boat->numKnights = 2;
  boat->OnBoatSummonBellRang();
  EXPECT_EQ(std::ranges::count_if(knights, [](const Ref<Knight>& knight) { return knight->summonedToBoat; }), 0)
      << "no place is free";
}

TEST_F(BoatTest, SailingAwayTakesTheMonarchAboardAndSetsSail) {
  Spawn("components: {CameraMarshaller: {enabled: false}}");
  // The run itself is not here, so it is kept from moving on.
  Managers::Inst()->game = Spawn("active: false\ncomponents: {Game: {}}")->GetComponent<Game>();
  Managers::Inst()->game->blockStateProgression = true;
  realm().playerOne = Spawn("active: false\ncomponents: {Player: {}}")->GetComponent<Player>();
  Launch(0.1f);
  ASSERT_EQ(boat->state, Boat::State::WaitingForPlayer);

  boat->SailAway(realm().playerOne);
  // This is checked before a frame runs, because the next one already moves the boat on to
  // Sailing.
  EXPECT_EQ(boat->state, Boat::State::WaitingForPassengers);
  EXPECT_TRUE(dock->hasCalledFollowers);
  EXPECT_EQ(realm().playerOne->parent(), boat->body);
  EXPECT_EQ(realm().playerOne->localPosition(), boat->playerPosition);
  EXPECT_FALSE(realm().CheckWork(boat));
  RunFrames();
  EXPECT_EQ(boat->state, Boat::State::Sailing) << "no hermit is on his way";
}

TEST_F(BoatTest, DeckPlacesLieOnTheDeckAndOnThePixelGrid) {
  // The places are random, so twenty are drawn to test the bounds and the grid.
  for (int draw = 0; draw < 20; ++draw) {
    const Vector3 place = Boat::GetRandomDeckPosition();
    EXPECT_GE(place.x, Boat::DeckLeft.x);
    EXPECT_LE(place.x, Boat::DeckRight.x);
    // A pixel is 1/32 of a unit, so a place on the grid gives a whole number when multiplied by
    // 32, as 0.71875 gives 23.
    EXPECT_FLOAT_EQ(place.x * 32.f, std::round(place.x * 32.f));
    EXPECT_FLOAT_EQ(place.y * 32.f, std::round(place.y * 32.f));
  }
}

}  // namespace
