#include <optional>

#include "buildings/construction/workable_building.h"
#include "buildings/walls/wall.h"
#include "economy/border/payable_border.h"
#include "economy/border/payable_shield_wall_activator.h"
#include "engine/animation/animator.h"
#include "monarch/player.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "scenarios/road.h"
#include "soldiers/archer.h"
#include "soldiers/formation.h"
#include "soldiers/npc_shield_user.h"
#include "support/scenario.h"
#include "units/damage_source.h"
#include "units/damageable.h"
#include "wildlife/guide/ghost_hint_trigger.h"
#include "wildlife/guide/tutorial_manager.h"

// In the north a paid shield wall gathers the realm's shields at its border, rallies, rushes out and is pushed back
// by the blows that it takes, until the realm is safe again.

namespace {

TEST(ShieldWall, APaidWallGathersRalliesRushesIsPushedBackAndDissolvesWhenTheRealmIsSafe) {
  Road road;
  std::optional<Scenario> game = Launch(road, {.biome = 3});
  if (!game) ROAD_ENDS(road);
  game->managers()->tutorial->CompleteTutorial();
  Dominion& realm = *game->managers()->dominion;
  const float centre = realm.campfirePosition;

  // A castle's realm, whose border lies at a wall far to the east, with its banner beyond.
  for (const Ref<Wall>& wall : std::vector<Ref<Wall>>(realm.walls().begin(), realm.walls().end()))
    realm.DestroyWall(wall);
  const Ref<Wall> wall = game->Spawn("Prefabs/Buildings and Interactive/Wall1", centre + 16.f)->GetComponent<Wall>();
  wall->GetComponent<WorkableBuilding>()->IncrementBuild(1000);
  game->Run(0.5f);
  realm.castleBuilt = true;
  realm.CalculateBordersNow();
  ASSERT_TRUE(game->RunUntil([&] { return bool(realm.borderBanner[Side::Right]); }, 8.f));
  const Ref<PayableBorder> banner = realm.borderBanner[Side::Right];

  // A day passes into evening, and four archers of the north with their shields stand by the wall.
  game->managers()->director->AdvanceTimeTo(12.f);
  game->Run(0.5f);
  ASSERT_TRUE(realm.isDaytime);
  game->managers()->director->AdvanceTimeTo(20.5f);
  game->Run(0.5f);
  ASSERT_FALSE(realm.isSafe());
  std::vector<Ref<Archer>> archers;
  for (int i = 0; i < 4; ++i) {
    archers.push_back(
        game->Spawn("Prefabs/Characters/Archer_frostreach", wall->x() - 3.f - float(i))->GetComponent<Archer>());
  }
  game->Run(0.5f);
  for (const Ref<Archer>& archer : archers) archer->GetComponent<NpcShieldUser>()->SetShieldEnabled(true);

  const Ref<PayableShieldWallActivator> activator = banner->GetComponentInChildren<PayableShieldWallActivator>(true);
  ASSERT_TRUE(activator);
  ASSERT_TRUE(game->RunUntil([&] { return activator->IsPayable(); }, 10.f)) << "shields near enough to join";
  const Ref<GhostHintTrigger> hint = activator->GetComponent<GhostHintTrigger>();
  ASSERT_TRUE(hint);
  EXPECT_TRUE(game->RunUntil([&] { return hint->enabled(); }, 3.f))
      << "by night, once it has risen, the guide offers it";
  game->SetCoins(10);
  ASSERT_TRUE(game->PayFor(activator));
  const Ref<Formation> shieldWall = realm.shieldWalls[Side::Right];
  ASSERT_TRUE(shieldWall);
  EXPECT_EQ(shieldWall->GetFormationType(), FormationType::ActiveShieldWall);
  const float start = shieldWall->x();

  // Those that kept the western wall come too.
  ASSERT_TRUE(game->RunUntil([&] { return shieldWall->HasUnits() && shieldWall->UnitsInFormation(0.5f, true); }, 60.f))
      << "the shields gather within half a unit of their places";
  for (const Ref<Archer>& archer : archers) EXPECT_TRUE(shieldWall->IsInFormation(archer));
  EXPECT_NEAR(shieldWall->x(), start, 0.01f) << "and the wall waits for them";
  game->Show("shield wall gathered");
  ASSERT_TRUE(game->RunUntil([&] { return shieldWall->x() > start + 0.2f; }, shieldWall->pauseBeforeRush + 2.f))
      << "after a rally it rushes out";
  const float goal = shieldWall->shieldWallTargetPos;
  EXPECT_NEAR(goal, wall->x() + 8.f, 0.01f) << "eight beyond the outer wall";
  ASSERT_TRUE(game->RunUntil([&] { return shieldWall->x() >= goal - 0.01f; }, 10.f)) << "and reaches its goal";
  game->Show("shield wall rushes");

  // Past its charge, a blow on one of its shields pushes its goal back.
  game->Run(shieldWall->invulnerableTime);
  Ref<Archer> front;
  for (const Ref<Archer>& archer : archers)
    if (shieldWall->IsInFormation(archer) && (!front || archer->x() > front->x())) front = archer;
  ASSERT_TRUE(front);
  const Ref<SceneObject> troll = game->Spawn("Prefabs/Enemies/Troll", front->x() + 1.f);
  front->GetComponent<Damageable>()->ReceiveDamage(1, troll, DamageSource::Troll);
  game->Frame();
  const float pushed = shieldWall->shieldWallTargetPos;
  EXPECT_LT(pushed, goal) << "it falls back";
  front->GetComponent<Damageable>()->ReceiveDamage(1, troll, DamageSource::Troll);
  game->Frame();
  EXPECT_FLOAT_EQ(shieldWall->shieldWallTargetPos, pushed - shieldWall->formationPushBackPerHit) << "each blow";
  EXPECT_EQ(front->GetComponent<NpcShieldUser>()->GetShieldHp(), 1) << "the shield took both blows";
  Destroy(troll);
  EXPECT_TRUE(game->RunUntil([&] { return shieldWall->x() <= shieldWall->shieldWallTargetPos + 0.01f; }, 5.f))
      << "and the wall gives way to its new goal";
  game->Show("shield wall falls back");

  realm.BecomeSafe();
  EXPECT_TRUE(game->RunUntil([&] { return !shieldWall; }, 2.f)) << "a safe realm dissolves it";
  for (const Ref<Archer>& archer : archers) EXPECT_FALSE(archer && archer->GetFormation()) << "its shields go free";
  ROAD_ENDS(road);
}

// The animator tells the archer when the new weapon is in his hand, so a change takes the swap's moment, not the
// behaviour's timeout, and he stands with the weapon that he holds, even from a drawn bow.
TEST(ShieldWall, AnArcherTakesUpTheSpearTheShieldAndTheBowAgainAtOnce) {
  Road road;
  std::optional<Scenario> game = Launch(road, {.biome = 3});
  if (!game) ROAD_ENDS(road);
  const float centre = game->managers()->dominion->campfirePosition;
  const Ref<Archer> archer = game->Spawn("Prefabs/Characters/Archer_frostreach", centre + 2.f)->GetComponent<Archer>();
  game->Run(0.5f);
  const Ref<Animator> animator = archer->GetComponent<Animator>();
  LogCapture log;
  // He is drawing his bow when the call comes, and the shot is called off.
  animator->SetTrigger(AnimationId("Prepare"));
  ASSERT_TRUE(game->RunUntil([&] { return animator->GetCurrentStateInfo().IsName("Draw"); }, 1.f));
  const std::pair<Archer::AttackMode, std::string_view> changes[] = {
      {Archer::AttackMode::Melee, "SpearIdle"},
      {Archer::AttackMode::Shield, "ShieldIdle"},
      {Archer::AttackMode::Ranged, "Idle"},
  };
  for (const auto& [mode, stance] : changes) {
    archer->SetDesiredAttackMode(mode);
    EXPECT_TRUE(game->RunUntil([&] { return animator->GetCurrentStateInfo().IsName(stance); }, 1.f)) << stance;
    game->Run(6.5f);
    EXPECT_EQ(log.Count("took too long when switching weapons"), 0) << stance;
  }
  ROAD_ENDS(road);
}

}  // namespace
