#include <optional>
#include <set>

#include "engine/animation/animator.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/player.h"
#include "presentation/scenery/visibility_trigger.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "scenarios/road.h"
#include "support/scenario.h"

namespace {

std::vector<Ref<SceneObject>> SpawnMany(Scenario& game, const char* path, int count) {
  std::vector<Ref<SceneObject>> spawned;
  for (int index = 0; index < count; ++index)
    spawned.push_back(game.Spawn(path, game.monarch()->x() + 2.f + 0.5f * float(index)));
  return spawned;
}

// The island's small life is not all alike: a shrub's birds are of several kinds, a shoal's fish idle at two paces and
// now and then flick their tails, and each reed sways at a phase of its own.
TEST(FirstIsland, BirdsFishAndReedsEachGoTheirOwnWay) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  const std::vector<Ref<SceneObject>> birds = SpawnMany(*game, "Prefabs/Wildlife/Bird", 12);
  std::set<std::string> kinds;
  for (const Ref<SceneObject>& bird : birds) kinds.insert(bird->GetComponent<Animator>()->controller()->resourcePath());
  EXPECT_GE(kinds.size(), 2u);
  // A bird's wingbeats stop being drawn out of sight only once it has struck its first poses.
  const Ref<Animator> lastBird = birds.back()->GetComponent<Animator>();
  EXPECT_EQ(lastBird->cullingMode, Animator::CullingMode::AlwaysAnimate);
  game->Run(0.6f);
  EXPECT_EQ(lastBird->cullingMode, Animator::CullingMode::CullCompletely);
  game->Show("birds");

  const std::vector<Ref<SceneObject>> fish = SpawnMany(*game, "Prefabs/Wildlife/Fish", 12);
  std::set<int> paces;
  for (const Ref<SceneObject>& one : fish) paces.insert(one->GetComponent<Animator>()->GetInteger("Variation"));
  EXPECT_EQ(paces, (std::set<int>{0, 1}));
  const Ref<Animator> firstFish = fish.front()->GetComponent<Animator>();
  const auto flicks = [&] { return firstFish->GetCurrentStateInfo().IsName("Flick"); };
  EXPECT_TRUE(game->RunUntil(flicks, 26.f));
  // A fish that has been back in its pool flicks again when it swims once more.
  fish.front()->SetActive(false);
  game->Run(0.5f);
  fish.front()->SetActive(true);
  EXPECT_TRUE(game->RunUntil(flicks, 26.f));

  std::set<float> phases;
  for (const Ref<SceneObject>& reed : SpawnMany(*game, "Prefabs/Scenery/Reed", 4)) {
    game->Run(0.1f);
    const Ref<Material> material = reed->GetComponent<SpriteRenderer>()->sharedMaterial;
    EXPECT_FLOAT_EQ(material->sway(), Content::Load<Material>("Materials/Stalks")->sway());
    const float phase = material->swayOffset();
    EXPECT_LE(std::abs(phase), 3.5f);
    phases.insert(phase);
  }
  EXPECT_EQ(phases.size(), 4u);
  ROAD_ENDS(road);
}

// The bush on a bridge's near bank stands in front of the road: it fades while the monarch rides behind it, and stands
// out again once he has passed.
TEST(FirstIsland, TheBushInFrontOfABridgeFadesWhileTheMonarchIsBehindIt) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  // A tile lies at the foot of the ground, as an island lays it.
  const Ref<SceneObject> tile = game->Spawn("Prefabs/Tiles/Bridge", game->monarch()->x() + 3.f);
  tile->setPosition({tile->x(), 0.f, tile->z()});
  game->Run(0.2f);
  const Ref<VisibilityTrigger> bush = game->Nearest<VisibilityTrigger>();
  ASSERT_TRUE(bush);
  const Ref<SpriteRendererFX> fade = bush->spriteRenderer->GetComponent<SpriteRendererFX>();
  ASSERT_TRUE(fade);
  EXPECT_FLOAT_EQ(fade->alpha(), 1.f);
  game->Show("bush-ahead");
  EXPECT_TRUE(game->RideTo(bush->x()));
  EXPECT_TRUE(game->RunUntil([&] { return fade->alpha() < 0.05f; }, 2.f));
  game->Show("bush-behind");
  EXPECT_TRUE(game->RideTo(bush->x() + 3.f));
  EXPECT_TRUE(game->RunUntil([&] { return fade->alpha() > 0.95f; }, 2.f));
  game->Show("bush-passed");
  ROAD_ENDS(road);
}

// The residents who wait at a house's door are of many skins, and the dust that a unit raises goes back to its pool
// when its puff has played.
TEST(FirstIsland, HouseResidentsAreOfManySkinsAndDustGoesBackToItsPool) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  const Ref<SceneObject> house =
      game->Spawn("Prefabs/Buildings and Interactive/CitizenHouse", game->monarch()->x() + 3.f);
  std::set<std::tuple<float, float, float>> skins;
  for (const char* resident : {"Door/First", "Door/Second", "Door/Third"}) {
    const Ref<SceneObject> figure = house->FindChild(resident);
    figure->SetActive(true);
    const Color skin = figure->GetComponent<SpriteRendererFX>()->recolorB();
    skins.insert({skin.r, skin.g, skin.b});
  }
  EXPECT_EQ(skins.size(), 3u);
  game->Run(0.2f);
  game->Show("house residents");

  const Ref<SceneObject> dust = game->Spawn("Prefabs/Effects/Dust", game->monarch()->x() + 2.f);
  ASSERT_TRUE(dust->activeInHierarchy());
  EXPECT_TRUE(game->RunUntil([&] { return !dust->activeInHierarchy(); }, 1.f));
  ROAD_ENDS(road);
}

}  // namespace
