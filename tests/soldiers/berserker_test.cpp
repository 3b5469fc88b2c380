#include "soldiers/berserker.h"
#include "citizens/character.h"
#include "citizens/worker.h"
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

}  // namespace
