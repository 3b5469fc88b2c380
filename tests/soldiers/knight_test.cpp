#include "citizens/character.h"
#include "citizens/peasant.h"
#include "economy/shops/payable_shield.h"
#include "soldiers/archer.h"
#include "soldiers/knight.h"
#include "soldiers/npc_shield_user.h"
#include "world/biome/biome_data.h"
#include "units/damage_source.h"
#include "units/damageable.h"
#include "units/droppables/droppable_tool.h"
#include "units/little_world.h"

namespace {

int Squires() {
  return static_cast<int>(std::ranges::count_if(Scenes::FindComponents<Knight>(),
                                                [](const Ref<Knight>& knight) { return knight->needsArmor(); }));
}

TEST(Knight, AStandsShieldMakesASquireWhoGathersArchersAndArmourMakesHimAKnight) {
  LittleWorld world;
  const Ref<PayableShield> stand = world.Spawn<PayableShield>("Prefabs/Buildings and Interactive/ShieldStand", 2.f);
  RunFrames(2);
  stand->Pay();
  RunFrames(2);
  EXPECT_EQ(stand->status(), ShieldStandStatus::Available);
  world.Spawn<Peasant>("Prefabs/Characters/Peasant", 0.f);
  ASSERT_TRUE(RunUntil([] { return Squires() > 0; }, 20.f)) << "a peasant takes the shield";
  const Ref<Knight> squire = LittleWorld::Find<Knight>();
  EXPECT_EQ(stand->status(), ShieldStandStatus::Taken);

  // Archers near and far; he asks for the near ones, and the realm keeps two free.
  for (const float offset : {3.f, -4.f, 6.f, -8.f, 25.f, -30.f}) {
    world.Spawn<Archer>("Prefabs/Characters/Archer", squire->x() + offset);
  }
  ASSERT_TRUE(RunUntil([&] { return squire->numArchers() == 4; }, 12.f)) << "within ten of him, every ten seconds";
  std::vector<Ref<Archer>> band = Scenes::FindComponents<Archer>();
  std::erase_if(band, [&](const Ref<Archer>& archer) { return archer->knight() != squire; });
  for (const Ref<Archer>& archer : band) EXPECT_LT(std::abs(archer->x() - squire->x()), 11.f) << "not those far off";
  ASSERT_EQ(band.size(), 4u);

  world.Spawn<DroppableTool>("Prefabs/Objects/ToolArmor", squire->x() + 1.f, 0.2f);
  ASSERT_TRUE(RunUntil([] { return Squires() == 0 && LittleWorld::Count<Knight>() == 1; }, 20.f))
      << "armour makes him a knight";
  const Ref<Knight> knight = LittleWorld::Find<Knight>();
  EXPECT_EQ(knight->numArchers(), 4);
  for (const Ref<Archer>& archer : band) EXPECT_EQ(archer->knight(), knight) << "with the same band";

  // Beaten, he is gone, and the stand's banner is torn.
  knight->GetComponent<Character>()->Demote();
  RunFrames(2);
  EXPECT_EQ(LittleWorld::Count<Knight>(), 0);
  EXPECT_EQ(stand->status(), ShieldStandStatus::Broken);
}

TEST(Knight, OnlyInTheNorthMustAnArcherHoldAShieldToFollowHim) {
  const Ref<SceneObject> archer = Content::Load<SceneObject>("Prefabs/Characters/Archer");
  EXPECT_FALSE(archer->GetComponent<NpcShieldUser>());
  const Ref<BiomeData> north = Content::Load<BiomeData>("Biomes/Frostreach");
  const Ref<SceneObject> northern = north->GetAssetSwapForThis(archer);
  ASSERT_NE(northern, archer);
  EXPECT_TRUE(northern->GetComponent<NpcShieldUser>());
  EXPECT_EQ(Content::Load<BiomeData>("Biomes/OakAndBirch")->GetAssetSwapForThis(archer), archer);
}

}  // namespace
