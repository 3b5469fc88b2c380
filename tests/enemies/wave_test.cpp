#include "enemies/waves/wave.h"
#include "common/scene/managers.h"
#include "enemies/portals/portal.h"
#include "enemies/units/troll.h"
#include "enemies/waves/enemy_manager.h"
#include "units/little_world.h"

namespace {

TEST(Wave, LeavesAClosedPortalOneTrollAtATime) {
  LittleWorld world;
  const Ref<Portal> portal = world.Spawn<Portal>("Prefabs/Enemies/Portal", 20.f);
  Content::Define("Tests/Waves/TwentyFive", "{type: Wave, numTrolls: 25}");
  RunFrames();
  EXPECT_EQ(portal->state, Portal::State::Closed);

  const float start = Time::time();
  ASSERT_TRUE(
      Managers::Inst()->enemies->SpawnWave(Content::Load<Wave>("Tests/Waves/TwentyFive"), 1, 1, 1, Side::Right));
  std::vector<float> births;
  for (int seen = 0; Time::time() < start + 15.f; RunFrames()) {
    const std::vector<Ref<Troll>> trolls = Scenes::FindComponents<Troll>();
    for (; seen < int(trolls.size()); ++seen) {
      births.push_back(Time::time() - start);
      EXPECT_NEAR(trolls[seen]->x(), 20.f, 1.f) << "Each comes out of the portal";
    }
  }

  ASSERT_EQ(births.size(), 25u);
  EXPECT_NEAR(births.front(), 0.5f, 0.05f);
  for (size_t i = 1; i < births.size(); ++i) EXPECT_NEAR(births[i] - births[i - 1], 0.4f, 0.05f) << "troll " << i;
  EXPECT_LT(LittleWorld::Find<Troll>()->x(), 19.f) << "and makes for the realm";
}

}  // namespace
