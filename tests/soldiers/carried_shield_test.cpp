/*
 * Plays out how a northern archer's shield soaks up damage, mends and breaks, and how its points
 * come back from a save. The first test is one running timeline, each expected count resting on
 * the hits and waits before it; the second builds a new world for each saved value.
 */
#include "soldiers/archer.h"
#include "soldiers/npc_shield_user.h"
#include "units/damage_source.h"
#include "units/damageable.h"
#include "units/droppables/droppable_tool.h"
#include "units/little_world.h"

namespace {

TEST(CarriedShield, TakesThreeHitsForTheNorthernArcherAndMendsOneEveryTenQuietSeconds) {
  LittleWorld world;
  const Ref<Archer> archer = world.Spawn<Archer>("Prefabs/Characters/Archer_frostreach", 0.f);
  world.Spawn<DroppableTool>("Prefabs/Objects/ToolNpcShield_frostreach", 1.5f, 0.2f);
  const Ref<NpcShieldUser> arm = archer->GetComponent<NpcShieldUser>();
  ASSERT_TRUE(RunUntil([&] { return arm->HasShield(); }, 20.f)) << "he takes up the shield he finds";
  EXPECT_EQ(arm->GetShieldHp(), 3);

  const Ref<SceneObject> troll = Spawn("{}");
  const Ref<Damageable> body = archer->GetComponent<Damageable>();
  body->ReceiveDamage(2, troll, DamageSource::Troll);
  RunFrames();
  EXPECT_EQ(arm->GetShieldHp(), 1);
  EXPECT_TRUE(archer->activeInHierarchy()) << "the shield took it";

  // 9 s after the hit is still short of ten; 1.5 s more makes 10.5, and 1 becomes 2. The margins
  // keep both checks off the exact moment of mending.
  RunSeconds(9.f);
  EXPECT_EQ(arm->GetShieldHp(), 1);
  RunSeconds(1.5f);
  EXPECT_EQ(arm->GetShieldHp(), 2) << "ten seconds of quiet mend a point";
  RunSeconds(10.f);
  EXPECT_EQ(arm->GetShieldHp(), 3);
  RunSeconds(10.f);
  EXPECT_EQ(arm->GetShieldHp(), 3) << "no further than new";

  // Damage equal to the points left, 3 from 3, uses up the shield, yet the archer stays in play.
  body->ReceiveDamage(3, troll, DamageSource::Troll);
  RunFrames();
  EXPECT_FALSE(arm->HasShield()) << "three more break it";
  EXPECT_TRUE(archer->activeInHierarchy());
  body->ReceiveDamage(1, troll, DamageSource::Troll);
  RunFrames();
  EXPECT_FALSE(archer->activeInHierarchy()) << "and without it the next hit costs him his bow";
}

// A saved shield keeps its points and mends from there; a file cannot make it stronger than a new one.
TEST(CarriedShield, ALoadedShieldKeepsItsPointsUpToThoseOfANewOne) {
  // A saved 9 is cut to 3, and a saved 0 with hasShield set loads as a full 3, not as a broken
  // shield.
  for (const auto& [saved, expected] : {std::pair{2, 2}, {9, 3}, {0, 3}}) {
    LittleWorld world;
    const Ref<NpcShieldUser> arm = world.Spawn<NpcShieldUser>("Prefabs/Characters/Archer_frostreach", 0.f);
    RunFrames(2);
    arm->ApplyData(NpcShieldUserSaveData{.hasShield = true, .shieldHp = static_cast<int16_t>(saved)});
    EXPECT_EQ(arm->GetShieldHp(), expected) << saved;
    RunSeconds(11.f);
    EXPECT_EQ(arm->GetShieldHp(), std::min(expected + 1, 3)) << saved << " mends one point in ten seconds";
  }
}

}  // namespace
