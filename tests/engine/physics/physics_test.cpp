/*
 * Lets small worlds run for a time and checks where bodies end up and which contacts they report.
 * The helpers spawn a floor and walkers standing on it, and Witness or Footprints is added to a
 * body to record its callbacks. Other tests ask the world questions directly, or push, freeze and
 * join bodies. Positions are set by hand between frames, so the contacts must follow such jumps as
 * well as real movement.
 */
#include "engine/physics/physics.h"

#include "engine/physics/collision.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "support/testing.h"

namespace {

// The top of the floor in SpawnGround: its box is 2 high and shifted by -0.125, so it ends at
// -0.125 + 1 = 0.875.
constexpr float GroundLevel = 0.875f;

/// Writes down the contacts of its object.
struct Witness : Component {
  void OnTriggerEnter(Ref<Collider> other) override {
    events.push_back("enter " + other->name());
    // Called after the event is written down, so the callback may destroy the other object without
    // the name being needed again.
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay(Ref<Collider>) override { ++stays; }
  void OnTriggerExit(Ref<Collider> other) override { events.push_back("exit " + other->name()); }
  void OnCollisionEnter(const Collision& collision) override { collisions.push_back(collision); }

  std::vector<std::string> events;
  std::vector<Collision> collisions;
  int stays = 0;
  std::function<void(Ref<Collider>)> onEnter;
};

Ref<SceneObject> SpawnGround() {
  return Spawn("{tag: Ground, layer: Ground, components: {BoxCollider: {size: [100, 2], offset: [0, -0.125]}}}");
}

Ref<Rigidbody> SpawnWalker(float x, std::string_view layer = "Citizens") {
  // The braces are doubled because Format reads single ones as placeholders.
  const Ref<SceneObject> walker = Spawn(Format("{{name: Walker, extends: Prefabs/Base/Walker, layer: {0}}}", layer));
  walker->setPosition({x, GroundLevel, 0.f});
  return walker->GetComponent<Rigidbody>();
}

TEST(Physics, ABodyLandsOnAMirroredLedgeAndFallsWhenItTurnsAway) {
  SpawnGround();
  // The parent's scale of -1 turns the ledge at x = 2 over to x = -2, where it spans -3 to -1 with
  // its top at 3. The walker dropped from 4 lands on it there.
  const Ref<SceneObject> ledge = Spawn(R"(
scale: [-1, 1, 1]
layer: Ground
children:
  - {name: Ledge, position: [2, 0, 0], components: {PolygonCollider: {points: [[-1, 1], [1, 1], [1, 3], [-1, 3]]}}})");
  const Ref<Rigidbody> walker = SpawnWalker(-2.f);
  const Ref<Witness> witness = walker->AddComponent<Witness>();
  walker->setY(4.f);

  RunSeconds(2.f);
  EXPECT_NEAR(walker->y(), 3.f, 0.005f);
  // The floor carries the tag Ground and the ledge has no tag.
  EXPECT_FALSE(walker->IsTouching("Ground"));
  ASSERT_EQ(witness->collisions.size(), 1u);
  EXPECT_EQ(witness->collisions[0].object->name(), "Ledge");
  EXPECT_NEAR(witness->collisions[0].point.x, -2.f, 0.01f);
  EXPECT_NEAR(witness->collisions[0].normal.y, 1.f, 0.01f);

  // Unmirrored, the ledge jumps to x = 2 and leaves nothing under the walker but the floor.
  ledge->setLocalScaleX(1.f);
  RunSeconds(2.f);
  EXPECT_NEAR(walker->y(), GroundLevel, 0.005f);
  EXPECT_TRUE(walker->IsTouching("Ground"));
}

TEST(Physics, AWallStopsOnlyTheLayersThatMeetIt) {
  SpawnGround();
  Spawn("{layer: Obstacles, position: [2, 1.5, 0], components: {BoxCollider: {size: [0.5, 2]}}}");
  const Ref<Rigidbody> troll = SpawnWalker(0.f, "Enemies");
  const Ref<SceneObject> feet = troll->FindChild("Body");
  const auto walk = [&] {
    // The speed along x is set again each frame, since the wall takes it away, while the vertical
    // speed is kept so that gravity still works.
    for (int frame = 0; frame < 120; ++frame, RunFrames()) troll->setVelocity({2.f, troll->velocity().y});
  };

  feet->setLayer(LayerMask::NameToLayer("CollideWithObstacles"));
  walk();
  // The wall begins at 2 - 0.25 = 1.75, and the feet reach 0.15 ahead of the walker. Unhindered,
  // 120 frames at speed 2 would have brought it to about 4.
  EXPECT_NEAR(troll->x(), 1.6f, 0.02f);

  feet->setLayer(LayerMask::NameToLayer("CollideWithGround"));
  walk();
  EXPECT_GT(troll->x(), 4.f);
}

TEST(Physics, TriggersReportToDisabledComponentsAndBeginAfreshAfterADespawn) {
  SpawnGround();
  const Ref<Witness> witness = SpawnWalker(0.f)->AddComponent<Witness>();
  witness->setEnabled(false);
  const Ref<SceneObject> coin =
      Spawn("{name: Coin, extends: Prefabs/Base/Droppable, layer: Coins, position: [0, 1, 0]}");
  SpawnWalker(0.1f);  // Citizens do not notice each other.

  RunSeconds(2.f);  // Long enough for both bodies to fall asleep.
  EXPECT_THAT(witness->events, testing::ElementsAre("enter Coin"));
  // Over 110 stays in 120 frames show that sleeping bodies go on reporting their contact.
  EXPECT_GT(witness->stays, 110);

  // No frame runs between the two calls, yet the contact must end and begin again, as it would for
  // a coin reused from a pool.
  coin->SetActive(false);
  coin->SetActive(true);
  RunFrames(2);
  coin->setX(5.f);
  RunFrames(2);
  EXPECT_THAT(witness->events, testing::ElementsAre("enter Coin", "exit Coin", "enter Coin", "exit Coin"));
}

TEST(Physics, TriggersFollowARowThatIsShuffledOrBarelyMovesBetweenSteps) {
  SpawnGround();
  const Ref<Witness> witness = SpawnWalker(6.f)->AddComponent<Witness>();
  std::vector<Ref<SceneObject>> coins;
  for (int coin = 0; coin < 40; ++coin) {
    coins.push_back(Spawn(Format("{{name: C{0}, extends: Prefabs/Base/Droppable, layer: Coins}}", coin)));
  }
  // Replays the events in order to find who is inside now. A missed exit would leave a name too
  // many, a missed enter one too few.
  const auto touching = [&] {
    std::set<std::string> inside;
    for (const std::string& event : witness->events) {
      if (event.starts_with("enter ")) inside.insert(event.substr(6));
      if (event.starts_with("exit ")) inside.erase(event.substr(5));
    }
    return inside;
  };
  const auto place = [&](const std::function<float(int)>& x) {
    for (int coin = 0; coin < std::ssize(coins); ++coin) coins[coin]->setPosition({x(coin), 1.f, 0.f});
    RunFrames(2);
    return touching();
  };

  // The coins stand 2 apart and the walker at 6, so the coin placed at 6 is the one it touches: 2
  // * 3 = 6 here, then 78 - 2 * 36 and 80 - 2 * 37. In the last row 36 ^ 1 is 37, which puts C36
  // there.
  EXPECT_THAT(place([](int coin) { return 2.f * float(coin); }), testing::ElementsAre("C3"));
  EXPECT_THAT(place([](int coin) { return 78.f - 2.f * float(coin); }), testing::ElementsAre("C36")) << "reversed";
  EXPECT_THAT(place([](int coin) { return 80.f - 2.f * float(coin); }), testing::ElementsAre("C37")) << "moved along";
  EXPECT_THAT(place([](int coin) { return 80.f - 2.f * float(coin ^ 1); }), testing::ElementsAre("C36"))
      << "neighbours swapped";
}

TEST(Physics, OnlyOneOfTwoTakersHearsOfACoinThatTheFirstDestroys) {
  SpawnGround();
  int taken = 0;
  for (int taker = 0; taker < 2; ++taker) {
    // Both takers stand where the coin appears, so both overlap it in the same step. The first
    // destroys it inside its callback, and the second must not be handed a coin that is gone.
    SpawnWalker(0.f)->AddComponent<Witness>()->onEnter = [&](Ref<Collider> coin) {
      ++taken;
      DestroyImmediate(coin->object());
    };
  }
  Spawn("{extends: Prefabs/Base/Droppable, layer: Coins, position: [0, 1, 0]}");
  RunFrames(3);
  EXPECT_EQ(taken, 1);
}

TEST(Physics, QueriesSeeTheWorldAsItIsNow) {
  const LayerMask citizens = LayerMask::Of("Citizens");
  const Ref<Rigidbody> near = SpawnWalker(1.f);
  const Ref<Rigidbody> far = SpawnWalker(3.f);
  std::array<Ref<Collider>, 4> found;

  // The corners may come in either order. The count is limited by the room given, so with one
  // place the answer is 1 although two bodies overlap.
  EXPECT_EQ(Physics::OverlapArea({4.f, 2.f}, {0.f, 0.f}, citizens, found), 2);
  EXPECT_EQ(Physics::OverlapArea({4.f, 2.f}, {0.f, 0.f}, citizens, std::span(found).first(1)), 1);
  EXPECT_FALSE(Physics::OverlapPoint({1.f, 1.f}, LayerMask::Of("Enemies")));
  // Within the circle's box, but not within the circle.
  EXPECT_FALSE(Physics::OverlapCircle({0.f, 2.4f}, 0.9f, citizens));
  // The walker's near side is at 0.75, and from this height the circle reaches 0.9.
  EXPECT_TRUE(Physics::OverlapCircle({0.f, 1.f}, 0.9f, citizens));

  const std::optional<Physics::Hit> hit = Physics::Linecast({5.f, 1.f}, {0.f, 1.f}, citizens);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object(), far->object());
  // The line runs from right to left, so it meets the far walker first, on its right side at 3 +
  // 0.25.
  EXPECT_NEAR(hit->point.x, 3.25f, 0.001f);

  // No frame runs in this test, so these changes must show in the queries without a step.
  near->setX(10.f);
  far->setSimulated(false);
  EXPECT_TRUE(Physics::OverlapPoint({10.f, 1.f}, citizens));
  EXPECT_FALSE(Physics::Linecast({5.f, 1.f}, {0.f, 1.f}, citizens));
}

/// Writes down where its object stood, and where it touched the ground, whenever a step reported the contact.
struct Footprints : Component {
  void OnCollisionEnter(const Collision& collision) override { steps.push_back({x(), collision.point.x}); }
  void OnCollisionStay(const Collision& collision) override { steps.push_back({x(), collision.point.x}); }
  std::vector<std::pair<float, float>> steps;
};

TEST(Physics, AnInterpolatedBodyIsWhereTheStepPutItWhileTheStepReportsAndLagsBetweenSteps) {
  SpawnGround();
  const Ref<Rigidbody> walker = SpawnWalker(0.f);
  const Ref<CircleCollider> feet = walker->FindChild("Body")->GetComponent<CircleCollider>();
  const Ref<Footprints> footprints = walker->AddComponent<Footprints>();
  RunSeconds(0.5f);

  for (int frame = 0; frame < 60; ++frame) {
    walker->setVelocity({2.f, walker->velocity().y});
    // The offset equals the radius, so the lowest point of the circle stays on the ground while
    // its size changes.
    const float radius = frame % 2 == 0 ? 0.16f : 0.15f;  // its fixture is rebuilt before the step
    feet->setRadius(radius);
    feet->setOffset({0.f, radius});
    const size_t before = footprints->steps.size();
    RunFrames();
    // Without a new report the last footprint would be an old one, or there would be none to read.
    ASSERT_GT(footprints->steps.size(), before);
    const auto [stepped, touched] = footprints->steps.back();
    EXPECT_NEAR(touched, stepped, 0.005f) << "frame " << frame;
    EXPECT_LT(walker->x(), stepped) << "frame " << frame;
    // At speed 2 a sixtieth of a second covers about 0.033, so the drawn position lags by no more
    // than about one step.
    EXPECT_GT(walker->x(), stepped - 0.05f) << "frame " << frame;
  }
  EXPECT_GT(walker->x(), 1.5f);
}

TEST(Physics, ImpulsesGravityAndKinematicPassengers) {
  const Ref<Rigidbody> balloon =
      Spawn("{components: {Rigidbody: {mass: 2, gravityScale: -1}}}")->GetComponent<Rigidbody>();
  const Ref<SceneObject> passenger = Spawn("{position: [1, 0, 0], components: {Rigidbody: {isKinematic: true}}}");
  passenger->SetParent(balloon->object());

  balloon->AddImpulse({6.f, 0.f});
  // The impulse of 6 is divided by the mass of 2.
  EXPECT_EQ(balloon->velocity().x, 3.f);
  RunSeconds(1.f);
  EXPECT_NEAR(balloon->x(), 3.f, 0.06f);
  // The reversed gravity lifts the balloon by half of 9.81 in one second, about 4.9. The kinematic
  // passenger keeps its place relative to its parent meanwhile.
  EXPECT_NEAR(balloon->y(), 4.9f, 0.2f);
  EXPECT_NEAR(passenger->localPosition().x, 1.f, 0.001f);
  EXPECT_NEAR(passenger->localPosition().y, 0.f, 0.001f);
}

// A body held at its height moves only along x, whatever its velocity, gravity or a push says; a kinematic one on a
// moving parent still rides along with it.
TEST(Physics, ABodyFrozenAtItsHeightMovesOnlyAlongX) {
  const Ref<Rigidbody> stone =
      Spawn("{position: [0, 2, 0], components: {Rigidbody: {freezePositionY: true}}}")->GetComponent<Rigidbody>();
  const Ref<Rigidbody> rider =
      Spawn("{position: [5, 3, 0], components: {Rigidbody: {isKinematic: true, freezePositionY: true}}}")
          ->GetComponent<Rigidbody>();
  stone->AddImpulse({1.f, 4.f});
  rider->setVelocity({1.f, 2.f});
  RunSeconds(1.f);
  EXPECT_NEAR(stone->x(), 1.f, 0.05f);
  // Compared exactly, because a frozen height must not drift at all, not even by a rounding.
  EXPECT_EQ(stone->y(), 2.f);
  EXPECT_NEAR(rider->x(), 6.f, 0.05f);
  EXPECT_EQ(rider->y(), 3.f);

  const Ref<SceneObject> deck = Spawn("{position: [0, 0, 0]}");
  rider->setVelocity({0.f, 0.f});
  rider->object()->SetParent(deck);
  // The deck starts at the origin, so parenting moves nothing. Raising it by 1 then takes the
  // rider from 3 to 4 in spite of the frozen height.
  deck->setPosition({2.f, 1.f, 0.f});
  RunFrames();
  EXPECT_NEAR(rider->y(), 4.f, 0.001f) << "its parent carries it up";
}

TEST(Physics, JointsCarryACartAndLiftAStone) {
  SpawnGround();
  // The #2 lets one object hold two components of the same type. Each joint finds its wheel by a
  // path among the children.
  const Ref<Rigidbody> cart = Spawn(R"(
position: [0, 1.5, 0]
layer: CollideWithGround
components: {Rigidbody: {}, WheelJoint: {wheel: ./Front}, WheelJoint#2: {wheel: ./Rear}}
children:
  - {name: Front, position: [0.5, 0, 0], components: {Rigidbody: {}, CircleCollider: {radius: 0.25}}}
  - {name: Rear, position: [-0.5, 0, 0], components: {Rigidbody: {}, CircleCollider: {radius: 0.25}}})")
                                  ->GetComponent<Rigidbody>();
  const Ref<SceneObject> stone = Spawn(R"(
position: [-9, 1.2, 0]
layer: Debris1
components: {Rigidbody: {}, BoxCollider: {size: [0.5, 0.5]}, TargetJoint: {target: [-8, 3]}})");

  for (int frame = 0; frame < 120; ++frame, RunFrames()) cart->setVelocity({1.f, cart->velocity().y});
  // The axles are level with the cart, so it rides one wheel radius, 0.25, above the floor.
  EXPECT_NEAR(cart->y(), GroundLevel + 0.25f, 0.05f);
  EXPECT_NEAR(cart->FindChild("Front")->x(), cart->x() + 0.5f, 0.02f);
  EXPECT_GT(cart->x(), 1.5f);
  EXPECT_NEAR(stone->y(), 3.f, 0.1f);

  // Once released the stone falls back, to rest at about 0.875 + 0.25 = 1.125. The wheel is
  // switched off while the cart's joint still names it, and the world must keep running.
  stone->GetComponent<TargetJoint>()->setEnabled(false);
  cart->FindChild("Front")->SetActive(false);
  RunSeconds(2.f);
  EXPECT_LT(stone->y(), 1.3f);
}

}  // namespace
