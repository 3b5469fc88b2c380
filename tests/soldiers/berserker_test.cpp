#include "soldiers/berserker.h"
#include "citizens/character.h"
#include "citizens/worker.h"
#include "common/scene/pool.h"
#include "monarch/controllable.h"
#include "realm/dominion.h"
#include "support/stand_in_controller.h"
#include "units/damageable.h"
#include "units/little_world.h"

namespace {

TEST(Berserker, ThatSeesAnEnemyStandsRagesLeapsAndHitsOnLanding) {
  LittleWorld world;
  const Ref<Berserker> berserker = world.Spawn<Berserker>("Prefabs/Characters/Berserker", 0.f);
  RunSeconds(0.5f);
  const float start = berserker->x();
  const Ref<Damageable> troll = world.Spawn<Damageable>("Prefabs/Enemies/Troll", start + 4.f);
  const int trollHealth = troll->hitPoints();

  ASSERT_TRUE(RunUntil([&] { return berserker->state() == Berserker::State::Rage; }, 2.f)) << "he sees it";
  const float rageBegan = Time::time();
  ASSERT_TRUE(RunUntil([&] { return std::abs(berserker->x() - start) > 0.2f; }, 5.f));
  const float stood = Time::time() - rageBegan;
  EXPECT_GE(stood, 0.6f) << "he stands before he rages";
  EXPECT_LE(stood, 2.5f);
  ASSERT_TRUE(RunUntil([&] { return !troll || troll->hitPoints() < trollHealth || !troll->activeInHierarchy(); }, 3.f))
      << "and his leap lands on the troll";

  berserker->GetComponent<Character>()->Demote();
  RunFrames(2);
  EXPECT_FALSE(berserker->activeInHierarchy());
  EXPECT_EQ(LittleWorld::Count<Worker>(), 1) << "demoted, he is a worker";
}

// Taken out of play in mid-leap, he comes back from the pool with his weight again, so that blows knock him about.
TEST(Berserker, OneDespawnedInMidLeapComesBackWithHisBumpForce) {
  LittleWorld world;
  const Ref<Berserker> berserker = world.Spawn<Berserker>("Prefabs/Characters/Berserker", 0.f);
  const Ref<Character> character = berserker->GetComponent<Character>();
  const FloatRange grounded = character->bumpForce;
  RunSeconds(0.5f);
  world.Spawn<Damageable>("Prefabs/Enemies/Troll", berserker->x() + 4.f);
  ASSERT_TRUE(RunUntil([&] { return character->bumpForce.max == 0.f; }, 5.f)) << "he leaps";

  Pool::Despawn(berserker->object());
  RunFrames(2);
  const Ref<Berserker> again = world.Spawn<Berserker>("Prefabs/Characters/Berserker", -6.f);
  ASSERT_EQ(again, berserker);
  RunFrames(2);
  EXPECT_EQ(character->bumpForce.min, grounded.min);
  EXPECT_EQ(character->bumpForce.max, grounded.max);
}

// Driven and inspired, a tap of the pay key sends him leaping. Two taps in two frames, as when the game stalls and the
// keys come in at once, send one leap, which lands once.
TEST(Berserker, DrivenHeLeapsOnceForTwoTapsInTwoFrames) {
  LittleWorld world;
  const Ref<Berserker> berserker = world.Spawn<Berserker>("Prefabs/Characters/Berserker", 0.f);
  const Ref<Character> character = berserker->GetComponent<Character>();
  world.SpawnMonarch(-10.f);  // whose power drives him
  RunSeconds(0.5f);
  berserker->AssumeControl(0, Spawn("{}")->AddComponent<StandInController>());
  RunSeconds(3.f);  // until a rage that he began on his own is over
  constexpr std::string_view sturdyFoe =
      "{layer: Enemies, components: {BoxCollider: {size: [0.6, 1.2]}, "
      "Damageable: {useHitPoints: true, initialHitPoints: 20, damagedBy: [Knight]}}}";
  const Ref<Damageable> dummy = Spawn(sturdyFoe)->GetComponent<Damageable>();
  dummy->object()->setPosition({berserker->pseudoTarget->x(), 0.6f, 0.f});
  character->Inspire(10.f);
  for (int tap = 0; tap < 2; ++tap) {
    berserker->UpdatePayState(true, true, false);
    berserker->UpdatePayState(false, false, false);
    RunFrames(1);
  }
  RunSeconds(2.f);
  EXPECT_EQ(dummy->hitPoints(), 20 - berserker->leapDamage) << "one landing";
}

// A horn blown on the far side of the camp sends a berserker across to it. He reckons his place at the wall inward from
// his own side of the camp, which is the other way there: he is never quite at the wall, and keeps going back to it.
TEST(Berserker, CalledAcrossTheCampByTheHornHeKeepsGoingBackToTheWall) {
  LittleWorld world;
  const Ref<Berserker> berserker = world.Spawn<Berserker>("Prefabs/Characters/Berserker", -3.f);
  const Ref<Dominion> realm = Managers::Inst()->dominion;
  realm->BecomeUnsafe();  // so that he does not wander off between his goings
  ASSERT_TRUE(realm->TryHornCall(10.f, nullptr, 0.f));
  ASSERT_TRUE(RunUntil([&] { return berserker->state() == Berserker::State::GotoWall; }, 10.f));
  ASSERT_TRUE(RunUntil([&] { return berserker->state() == Berserker::State::Idle; }, 15.f)) << "he gets there";
  EXPECT_NEAR(berserker->x(), 10.f - berserker->distanceFromWall, 1.1f);

  int goings = 0;
  for (Berserker::State last = berserker->state();
       goings < 3 && RunUntil([&] { return berserker->state() != last; }, 5.f); last = berserker->state()) {
    goings += berserker->state() == Berserker::State::GotoWall;
  }
  EXPECT_EQ(goings, 3) << "and goes back to it again and again";
}

}  // namespace
