/*
 * Checks tweens by running the game for a while and looking at where the object stands. A tween
 * keeps running when its handle is dropped; a kept handle tells whether it is still active and can
 * kill it. Sequences and shakes are judged the same way.
 */
#include "engine/animation/tween.h"

#include "support/testing.h"

namespace {

TEST(Tween, AxesMoveIndependentlyAndEndExactly) {
  const auto object = SceneObject::Create("Passenger");
  int completions = 0;
  Tween::LocalMoveX(object, 0.7f, 0.5f).OnComplete([&] { ++completions; });
  const Tween hop = Tween::LocalMoveY(object, 1.3f, 0.3f).SetEase(Ease::InBack).SetDelay(0.1f);
  // The hop waits for 0.1 s, so it is only 0.1 s into its 0.3 s here.
  RunSeconds(0.2f);
  EXPECT_GT(object->x(), 0.f);
  EXPECT_LT(object->y(), 0.f) << "it pulls back first";
  RunSeconds(1.f);
  EXPECT_EQ(object->position(), Vector3(0.7f, 1.3f, 0.f));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(hop.IsActive());
}

TEST(Tween, KilledOrOrphanedTweensNeverComplete) {
  const auto first = SceneObject::Create("First");
  const auto second = SceneObject::Create("Second");
  Tween killed = Tween::MoveX(first, 1.f, 0.2f).OnComplete([] { FAIL(); });
  Tween::MoveX(second, 1.f, 0.2f).OnComplete([] { FAIL(); });
  RunFrames(3);
  killed.Kill();
  DestroyImmediate(second);
  RunSeconds(1.f);
  EXPECT_LT(first->x(), 1.f);
}

TEST(Tween, ASequenceRunsItsPartsInTurnOrTogether) {
  const auto object = SceneObject::Create("Crown");
  Vector3 halfway;
  // The joined moves last as long as the longer one, 0.4 s, so the callback sees both finished.
  // The whole takes 0.7 s.
  Tween::Sequence(object)
      .Append(Tween::MoveX(object, 1.f, 0.2f))
      .Join(Tween::MoveY(object, 2.f, 0.4f))
      .AppendCallback([&] { halfway = object->position(); })
      .AppendInterval(0.1f)
      .Append(Tween::MoveX(object, -1.f, 0.2f));
  RunSeconds(1.f);
  EXPECT_EQ(halfway, Vector3(1.f, 2.f, 0.f));
  EXPECT_EQ(object->x(), -1.f);
}

TEST(Tween, AShakeStaysWithinItsStrengthAndComesToRest) {
  const auto object = SceneObject::Create("Camera");
  const Tween shake = Tween::ShakePosition(object, 1.f, {0.5f, 0.5f, 0.f});
  float farthest = 0.f;
  for (; shake; RunFrames()) farthest = std::max(farthest, glm::length(object->position()));
  EXPECT_GT(farthest, 0.2f);
  // The strength bounds the distance, not each axis alone, which would allow 0.707.
  EXPECT_LE(farthest, 0.501f);
  EXPECT_EQ(object->position(), Vector3(0.f));
}

}  // namespace
