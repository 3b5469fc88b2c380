#include "common/text/bitwise.h"
#include "common/units/target_cacher.h"
#include "common/units/util.h"
#include "support/testing.h"
#include "units/damageable.h"

namespace {

TEST(Aiming, AThrowIsFiniteEvenWhenTheTargetIsTooHighOrRightUnderfoot) {
  struct Case {
    Vector2 target;
    float angle;
  };
  for (const auto& [target, angle] : {Case{{10.f, 0.f}, 45.f}, {{-10.f, 0.f}, 30.f}, {{3.f, 40.f}, 32.f}}) {
    const Vector2 force = Util::GetProjectileForce({0.f, 0.f}, target, angle, 9.81f);
    EXPECT_TRUE(std::isfinite(force.x) && std::isfinite(force.y)) << target.y;
    EXPECT_EQ(Mathf::Sign(force.x), Mathf::Sign(target.x)) << "towards the target";
  }
  const Vector2 level = Util::GetProjectileForce({0.f, 0.f}, {10.f, 0.f}, 45.f, 9.81f);
  EXPECT_NEAR(level.x, level.y, 1e-4f) << "at 45 degrees both parts are equal";
  EXPECT_NEAR(level.x * level.x + level.y * level.y, 10.f * 9.81f, 1e-3f)
      << "the speed that reaches 10 over level ground";
  EXPECT_EQ(Util::GetProjectileForce({2.f, 0.f}, {3.f, 40.f}, 32.f, 9.81f),
            Util::GetProjectileForce({2.f, 0.f}, {3.f, 0.f}, 32.f, 9.81f))
      << "a target too high for the angle is thrown at as over level ground";
  EXPECT_EQ(Util::GetProjectileForce({4.f, 0.f}, {4.f, 2.f}, 45.f, 9.81f), Vector2(0.f)) << "nothing to throw across";
}

TEST(WeightedPick, MoreOddsThanObjectsAnswersNoneRatherThanReadingPastTheEnd) {
  const std::vector<Ref<SceneObject>> objects = {Spawn("name: First"), Spawn("name: Second")};
  const std::array odds = {0, 0, 5};
  LogCapture log;
  EXPECT_FALSE(Util::GetWeightedRandomSceneObject(objects, odds));
  EXPECT_TRUE(log.Contains("Number of objects and number of odds do not match!"));
  const std::array weighted = {0, 3};
  for (int draw = 0; draw < 5; ++draw) EXPECT_EQ(Util::GetWeightedRandomSceneObject(objects, weighted), objects[1]);
  const std::array none = {0, 0};
  EXPECT_FALSE(Util::GetWeightedRandomSceneObject(objects, none));
}

TEST(Bits, ARotationCarriesTheTopBitRoundWithoutSmearingIt) {
  EXPECT_EQ(Bitwise::BitRotate_u32(int(0x80000001u), 1), 3);
  EXPECT_EQ(Bitwise::BitRotate_u32(int(0x80000000u), 4), 8);
  EXPECT_EQ(Bitwise::BitRotate_u32(1, 31), int(0x80000000u));
}

TEST(TargetLists, ADestroyedTargetIsPassedOverAndAFillSearchesOnUntilItsBufferIsFull) {
  const Ref<TargetCacher> cacher = Spawn("components: {TargetCacher: {}}")->GetComponent<TargetCacher>();
  const auto target = [&](float x) {
    const Ref<Damageable> made = Spawn("components: {Damageable: {}}")->GetComponent<Damageable>();
    made->setX(x);
    cacher->RegisterPriorityTarget(made);
    return made;
  };
  const Ref<Damageable> gone = target(0.5f);
  target(30.f);
  const Ref<Damageable> near = target(2.f);
  const Ref<Damageable> nearer = target(-1.f);
  DestroyImmediate(gone->object());

  EXPECT_EQ(cacher->GetClosestPriorityTargetWithinRange(0.f, 5.f), nearer);
  std::array<Ref<Damageable>, 2> buffer;
  ASSERT_EQ(cacher->GetPriorityTargetInRange(0.f, 5.f, buffer), 2) << "past the gone one and the far one";
  EXPECT_EQ(buffer[0], near);
  EXPECT_EQ(buffer[1], nearer);
}

TEST(TargetLists, ASearchSeesWhereATargetHasMovedSinceTheLastOne) {
  const Ref<TargetCacher> cacher = Spawn("components: {TargetCacher: {}}")->GetComponent<TargetCacher>();
  const auto target = [&](float x, bool priority) {
    const Ref<Damageable> made = Spawn("components: {Damageable: {}}")->GetComponent<Damageable>();
    made->setX(x);
    if (priority) cacher->RegisterPriorityTarget(made);
    if (!priority) cacher->RegisterLowPriorityTarget(made);
    return made;
  };
  const Ref<Damageable> first = target(20.f, true);
  const Ref<Damageable> walker = target(30.f, true);
  const Ref<Damageable> rider = target(40.f, true);
  const Ref<Damageable> twice = target(50.f, false);
  cacher->RegisterLowPriorityTarget(twice);
  const Ref<SceneObject> horse = Spawn("name: Horse");
  rider->object()->SetParent(horse, false);
  rider->setX(40.f);
  EXPECT_FALSE(cacher->GetClosestPriorityTargetWithinRange(0.f, 5.f));
  EXPECT_FALSE(cacher->GetClosestLowPriorityTargetWithinRange(0.f, 5.f));

  cacher->DeregisterPriorityTarget(first);  // the others move up the list
  walker->setX(3.f);
  EXPECT_EQ(cacher->GetClosestPriorityTargetWithinRange(0.f, 5.f), walker);
  horse->setX(-38.f);
  EXPECT_EQ(cacher->GetClosestPriorityTargetWithinRange(0.f, 5.f), rider) << "carried along by its parent";
  first->setX(0.f);
  EXPECT_EQ(cacher->GetClosestPriorityTargetWithinRange(0.f, 5.f), rider) << "no longer a target";

  cacher->DeregisterLowPriorityTarget(twice);
  twice->setX(1.f);
  EXPECT_EQ(cacher->GetClosestLowPriorityTargetWithinRange(0.f, 5.f), twice) << "still registered once";
  cacher->DeregisterLowPriorityTarget(twice);
  EXPECT_FALSE(cacher->GetClosestLowPriorityTargetWithinRange(0.f, 5.f));
}

}  // namespace
