/*
 * Writes the scene's live objects down as sorted text that can be compared between runs, and
 * stages two situations on the island: a tower with archers east of the campfire, and the monarch
 * stopped at the western end. The descriptions only read the scene, while the staging functions
 * change it. The ride finds its wall through WesternLandsEnd and notes failures as test
 * expectations besides returning null.
 */
#include "scenarios/island_survey.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "buildings/construction/workable_building.h"
#include "buildings/walls/wall.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/layer_mask.h"
#include "monarch/player.h"
#include "playtest/game_driver.h"
#include "realm/dominion.h"
#include "soldiers/archer.h"
#include "soldiers/guard_slot.h"
#include "support/scenario.h"
#include "world/level/level.h"
#include "world/level/scattered_object.h"
#include "world/nature/tile.h"

namespace {

// The order is that of text, not of numbers: "tile at 10.00" comes before "tile at 9.00". That is
// enough, since it only has to be the same for the same lines, whatever order the scene search
// gave them in. The list is taken by value, so the caller's stays unsorted.
std::string Lines(std::vector<std::string> lines) {
  std::ranges::sort(lines);
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace

std::string Landscape() {
  const auto picture = [](const Ref<Component>& part) {
    const Ref<SpriteRenderer> renderer = part->GetComponentInChildren<SpriteRenderer>(true);
    return renderer && renderer->sprite ? renderer->sprite->name() : std::string("none");
  };
  std::vector<std::string> lines;
  for (const Ref<Tile>& tile : Scenes::FindComponents<Tile>()) {
    // A tile without ground is written as a gap whatever sprite it carries.
    lines.push_back(Format("tile at {0:0.00} {1}", tile->x(), tile->noGround ? "gap" : picture(tile)));
  }
  for (const Ref<ScatteredObject>& strewn : Scenes::FindComponents<ScatteredObject>()) {
    // Where it stands in its layer, which the camera's parallax moves.
    const Vector3 at = strewn->localPosition();
    lines.push_back(Format("{0} at {1:0.00}, {2:0.00} {3}", strewn->name(), at.x, at.z, picture(strewn)));
  }
  // The width is joined on after the sorting, so it stays the first line.
  return Format("{0} wide\n", Managers::Inst()->level()->ground->GetComponent<BoxCollider>()->size().x) + Lines(lines);
}

// Each archer is measured against each post in the plane, leaving depth out. An empty post gives
// no line, and two archers at one post give two.
std::string ArcherPosts() {
  std::vector<std::string> posts;
  for (const Ref<GuardSlot>& post : Scenes::FindComponents<GuardSlot>()) {
    for (const Ref<Archer>& archer : Scenes::FindComponents<Archer>()) {
      if (glm::distance(Vector2(archer->position()), Vector2(post->position())) > 0.1f) continue;
      const bool soldier = archer->GetComponent<Animator>()->controller() == archer->soldierAnimator;
      posts.push_back(Format("post at {0:0.00}, {1:0.00}: an archer as a {2}", post->x(), post->position().y,
                             soldier ? "soldier" : "hunter"));
    }
  }
  return Lines(posts);
}

void RaiseATowerAndItsArchers(GameDriver& game) {
  Dominion& realm = *game.managers()->dominion;
  const float centre = realm.campfirePosition;
  // The loop walks a copy, since destroying a wall may change the realm's own list under it.
  for (const Ref<Wall>& wall : std::vector<Ref<Wall>>(realm.walls().begin(), realm.walls().end()))
    realm.DestroyWall(wall);
  const Ref<SceneObject> wall = game.Spawn("Prefabs/Buildings and Interactive/Wall1", centre + 14.f);
  const Ref<SceneObject> tower = game.Spawn("Prefabs/Buildings and Interactive/Tower1", centre + 12.f);
  game.Run(0.1f);
  wall->GetComponentInChildren<WorkableBuilding>(true)->CompleteConstruction();
  tower->GetComponentInChildren<WorkableBuilding>(true)->CompleteConstruction();
  // The realm keeps two archers free of posts.
  for (int i = 0; i < 3; ++i) game.Spawn("Prefabs/Characters/Archer", centre + 1.f + float(i));
}

Ref<Collider> WesternLandsEnd() {
  const int blockers = LayerMask::NameToLayer("PlayerBlockers");
  Ref<Collider> end;
  for (const Ref<Collider>& wall : Scenes::FindComponents<Collider>()) {
    // The first blocker found is taken as it is, and a later one replaces it only when its left
    // edge lies further west: of edges at -80, 5 and 90, the one at -80 is kept.
    if (wall->object()->layer() == blockers && (!end || wall->bounds().xMin() < end->bounds().xMin())) end = wall;
  }
  return end;
}

Ref<Collider> RideToTheWesternLandsEnd(Scenario& game) {
  // Fatal assertions need a function that returns void, so each failure here is noted with EXPECT
  // and then answered with null by hand.
  const bool lit = game.LightTheCamp();
  EXPECT_TRUE(lit) << "the camp's fire, which opens the tutorial's walls";
  if (!lit) return nullptr;
  const Ref<Collider> end = WesternLandsEnd();
  EXPECT_TRUE(end) << "the land has its end";
  if (!end) return nullptr;
  game.monarch()->setX(end->bounds().xMax() + 3.f);
  // The goal is the wall's far face, so a ride that arrives has gone through it.
  const bool through = game.RideTo(end->bounds().xMin(), 5.f);
  EXPECT_FALSE(through) << "the land's end stops the monarch";
  // Being stopped early does not count: with the inner face at -80, a monarch at -79.5 is at the
  // wall and one at -78.5 is not.
  const bool atTheWall = game.monarch()->x() - end->bounds().xMax() < 1.f;
  EXPECT_TRUE(atTheWall) << "at the wall";
  return through || !atTheWall ? nullptr : end;
}
