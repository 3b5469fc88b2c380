#include "monarch/steeds/steed.h"
#include "monarch/steeds/steed_spawn.h"
#include "units/little_world.h"

namespace {

TEST(SteedShrine, APaidShrineGivesBirthToItsSteedWhichWaitsBeforeItWanders) {
  LittleWorld world;
  const Ref<SteedSpawn> shrine = world.Spawn<SteedSpawn>("Prefabs/Steeds/ShrineStag", 10.f);
  RunFrames();
  shrine->Pay();

  const auto newborn = [] {
    for (const Ref<Steed>& steed : Scenes::FindComponents<Steed>()) {
      if (steed->steedType == SteedType::Stag) return steed;
    }
    return Ref<Steed>();
  };
  ASSERT_TRUE(RunUntil([&] { return bool(newborn()); }, 5.f));
  const Ref<Steed> stag = newborn();
  EXPECT_EQ(stag->CurrentMode(), SteedMode::Free);
  EXPECT_TRUE(shrine->hasSpawned());

  const float bornAt = stag->x();
  RunSeconds(4.5f);
  EXPECT_NEAR(stag->x(), bornAt, 0.05f) << "It stands a while where it was born";
  ASSERT_TRUE(RunUntil([&] { return std::abs(stag->x() - bornAt) > 0.5f; }, 30.f)) << "and then wanders";
}

}  // namespace
