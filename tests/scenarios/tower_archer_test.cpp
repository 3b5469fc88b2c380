#include "buildings/construction/workable_building.h"
#include "buildings/walls/wall.h"
#include "engine/animation/animator.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "soldiers/archer.h"
#include "soldiers/guard_slot.h"
#include "support/relaunch.h"
#include "support/scenario.h"

// An archer who keeps a tower keeps it over a save: the next launch finds him up in his post, in the soldier's look.

namespace {

/// Where each archer in a post stands, and in what look.
std::string Posts() {
  std::vector<std::string> posts;
  for (const Ref<Archer>& archer : Managers::Inst()->dominion->Archers()) {
    if (!archer->inGuardSlot()) continue;
    const Ref<GuardSlot> post = archer->guardSlot();
    const bool soldier = archer->GetComponent<Animator>()->controller() == archer->soldierAnimator;
    posts.push_back(Format("post at {0:0.00}, {1:0.00}: archer at {2:0.00}, {3:0.00} as a {4}", post->x(),
                           post->position().y, archer->x(), archer->y(), soldier ? "soldier" : "hunter"));
  }
  std::ranges::sort(posts);
  std::string text;
  for (const std::string& post : posts) text += post + "\n";
  return text;
}

/// A tower by the eastern border, built, and manned at nightfall.
std::string ManTheTower(GameDriver& game) {
  Dominion& realm = *game.managers()->dominion;
  const float centre = realm.campfirePosition;
  for (const Ref<Wall>& wall : std::vector<Ref<Wall>>(realm.walls().begin(), realm.walls().end()))
    realm.DestroyWall(wall);
  const Ref<SceneObject> wall = game.Spawn("Prefabs/Buildings and Interactive/Wall1", centre + 14.f);
  const Ref<SceneObject> tower = game.Spawn("Prefabs/Buildings and Interactive/Tower1", centre + 12.f);
  game.Run(0.1f);
  wall->GetComponentInChildren<WorkableBuilding>(true)->CompleteConstruction();
  tower->GetComponentInChildren<WorkableBuilding>(true)->CompleteConstruction();
  for (int i = 0; i < 3; ++i) game.Spawn("Prefabs/Characters/Archer", centre + 1.f + float(i));
  game.managers()->director->AdvanceTimeTo(20.5f);
  const bool manned = game.RunUntil([] { return Posts().find("soldier") != std::string::npos; }, 60.f);
  EXPECT_TRUE(manned) << "an archer takes the post";
  game.Run(1.f);
  return manned && SaveAndWait(game) ? Posts() : "";
}

TEST(TowerArcher, AfterAReloadStandsInHisPostInTheSoldiersLook) {
  const std::string before = InAnotherLaunch(ManTheTower);
  ASSERT_THAT(before, testing::HasSubstr("as a soldier"));

  Scenario game;
  EXPECT_EQ(Posts(), before) << "at once";
  game.Run(2.f);
  EXPECT_EQ(Posts(), before) << "and after a while";
  game.Teleport(game.managers()->dominion->campfirePosition + 10.f);
  game.Run(1.f);
  game.Show("tower archer reloaded");
}

}  // namespace
