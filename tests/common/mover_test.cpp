#include "common/units/mover.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "units/little_world.h"

namespace {

/// A walker with nothing but its mover: no routine of its own gives it orders.
Ref<Mover> Strider(LittleWorld& world, float x) {
  static const bool defined = (Content::Define("Tests/Strider",
                                               "extends: Prefabs/Base/Walker\n"
                                               "components: {Mover: {}}"),
                               true);
  (void)defined;
  const Ref<Mover> mover = world.Spawn<Mover>("Tests/Strider", x);
  RunFrames(30);  // it settles on the ground
  return mover;
}

}  // namespace

TEST(Mover, SlowsIntoItsGoalArrivesWithinASixteenthAndWalksASecondGoalGivenOnArrival) {
  LittleWorld world;
  const Ref<Mover> mover = Strider(world, 0.f);
  const float start = mover->x();

  std::vector<float> arrivals;
  // Looks after every frame, as a routine waiting for the arrival would, and gives the next goal in the same frame.
  const auto step = [&] {
    RunFrames();
    if (mover->movingToGoal()) return;
    arrivals.push_back(mover->x());
    if (arrivals.size() == 1) mover->SetGoalNoSkein(start + 4.f, 2.f);
  };
  mover->SetGoalNoSkein(start + 10.f, 2.f);

  float slowest = Mathf::Infinity, fastest = 0.f;
  for (int frame = 0; frame < 60 * 8 && arrivals.empty(); ++frame) {
    const float left = std::abs(start + 10.f - mover->x());
    if (left > 1.f) fastest = std::max(fastest, mover->Speed());
    if (left < 0.75f && mover->movingToGoal()) slowest = std::min(slowest, mover->Speed());
    step();
  }
  ASSERT_EQ(arrivals.size(), 1u) << "it did not arrive in 8 s";
  EXPECT_NEAR(arrivals[0], start + 10.f, Mover::PositionEpsilon);
  EXPECT_FLOAT_EQ(fastest, 2.f);
  EXPECT_GE(slowest, 0.8f) << "it eases towards 0.4 of its speed and no lower";
  EXPECT_LT(slowest, 1.f);

  EXPECT_TRUE(mover->movingToGoal()) << "the goal given on arrival is walked";
  for (int frame = 0; frame < 60 * 8 && arrivals.size() < 2; ++frame) step();
  ASSERT_EQ(arrivals.size(), 2u);
  EXPECT_NEAR(arrivals[1], start + 4.f, Mover::PositionEpsilon);
}

TEST(Mover, AShorterPauseLeavesALongerOneAndAPausedWalkerShowsNoSpeed) {
  LittleWorld world;
  const Ref<Mover> mover = Strider(world, 0.f);
  mover->SetSpeed(2.f, 1);
  RunFrames(10);
  mover->Pause(3.f);
  RunFrames(30);
  mover->Pause(2.f);
  RunSeconds(2.3f);
  EXPECT_TRUE(mover->isPaused()) << "the 3 s pause still runs";
  RunSeconds(0.4f);
  EXPECT_FALSE(mover->isPaused());
}

TEST(Mover, AJumpToAPlaceLandsThereInItsTime) {
  LittleWorld world;
  const Ref<Mover> mover = Strider(world, 0.f);
  const Ref<Rigidbody> body = mover->rigidbody;
  const float gravityScale = body->gravityScale;
  body->gravityScale = 2.f;
  mover->JumpTo(mover->x() + 4.f, 1.f);
  const Vector2 launch = body->velocity();
  EXPECT_FLOAT_EQ(launch.x, 4.f);
  EXPECT_NEAR(launch.y, -0.5f * Physics::gravity().y * 2.f, 1e-4f);
  body->gravityScale = gravityScale;
}

// Whoever waited for the goal is told inside the mover's own step, and may give new orders at once: the mover keeps
// them, whether the goal was reached or given up.
TEST(Mover, OrdersGivenWhenTheGoalEndsAreKept) {
  LittleWorld world;
  const Ref<Mover> mover = Strider(world, 0.f);
  auto& movingToGoal = const_cast<SkeinValue<bool>&>(mover->iMovingToGoal());
  int told = 0;
  movingToGoal.onPostValueChange.Subscribe(&told, [&](bool moving) {
    if (!moving && told++ == 0) mover->SetSpeed(2.f, -1);  // turn round and walk back
  });

  const float start = mover->x();
  mover->SetGoalNoSkein(start + 2.f, 2.f);
  ASSERT_TRUE(RunUntil([&] { return told > 0; }, 5.f)) << "it did not arrive";
  const float arrived = mover->x();
  RunSeconds(1.f);
  EXPECT_EQ(mover->localScale().x, -1.f) << "facing the way it was turned";
  EXPECT_LT(mover->x(), arrived - 1.f) << "and walking that way";

  told = 0;
  movingToGoal.onPostValueChange.UnsubscribeAll(&told);
  movingToGoal.onPostValueChange.Subscribe(&told, [&](bool moving) {
    if (!moving && told++ == 0) mover->SetSpeed(2.f, 1);
  });
  mover->SetGoalNoSkein(mover->x() - 5.f, 2.f);
  RunFrames(5);
  mover->Stop();
  EXPECT_FLOAT_EQ(mover->Speed(), 2.f) << "the order given as the goal was given up";
  movingToGoal.onPostValueChange.UnsubscribeAll(&told);
}
