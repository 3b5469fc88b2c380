#include "presentation/weather/snow.h"
#include "common/scene/managers.h"
#include "engine/render/sprite_renderer.h"
#include "presentation/still_sky.h"
#include "presentation/weather/snow_controller.h"
#include "presentation/weather/snow_fader.h"
#include "realm/director.h"
#include "realm/holder.h"
#include "units/little_world.h"
#include "world/nature/tile.h"
#include "world/world.h"

namespace {

Ref<Tile> SpawnTile(float x) {
  return Spawn(
             Format("{{name: Tile, position: [{0}, 0.875, 0.5], components: {{SpriteRenderer: {{}}, Tile: {{}}}}}}", x))
      ->GetComponent<Tile>();
}

/// The island's snow, with the given passes per snowfall and a short step.
Ref<SnowController> SpawnSnowController(int passes, float step) {
  StillSky();
  Managers::Inst()->holder->snowPrefab = Content::Load<Snow>("Prefabs/Weather/Snow");
  return Spawn(Format("{{name: Snow, components: {{SnowController: {{_parameter: SnowSheenColor, _snowUpdateSpeed: "
                      "{0}, _groundSnowLayers: {1}}}}}}}",
                      step, passes))
      ->GetComponent<SnowController>();
}

int LyingSnow() {
  int lying = 0;
  for (const Ref<Snow>& snow : Scenes::FindComponents<Snow>()) lying += snow->activeInHierarchy();
  return lying;
}

// Snow that is still settling when the thaw comes melts all the same.
TEST(Snow, SnowThatIsStillSettlingMeltsAway) {
  LittleWorld world;
  const Ref<Snow> snow = world.Spawn<Snow>("Prefabs/Weather/Snow", 2.f);
  snow->Grow();
  snow->Grow();
  snow->StartGroundSnowMelt();
  EXPECT_TRUE(RunUntil([&] { return !snow->activeInHierarchy(); }, 5.f));
}

// Melted snow goes back to the pool and may come to lie on another tile; the tile where it lay before still gets snow
// of its own at the next snowfall.
TEST(Snow, ATileGetsItsOwnSnowAfterItsOldSnowWentToAnother) {
  LittleWorld world;
  const Ref<SnowController> controller = SpawnSnowController(1, 0.01f);
  const Ref<Tile> first = SpawnTile(1.f), second = SpawnTile(3.f);
  controller->Tiles = {first};
  controller->StartGroundSnowFadeIn();
  RunFrames(2);
  ASSERT_TRUE(first->snow);
  first->snow->DespawnSnow();
  controller->Tiles = {second};
  controller->StartGroundSnowFadeIn();
  RunFrames(2);
  ASSERT_TRUE(second->snow);
  controller->Tiles = {first, second};
  controller->StartGroundSnowFadeIn();
  RunSeconds(0.5f);
  ASSERT_TRUE(first->snow);
  EXPECT_NE(first->snow, second->snow);
  EXPECT_FLOAT_EQ(first->snow->x(), first->x());
  EXPECT_TRUE(first->snow->activeInHierarchy());
}

// Winter's end stops a snowfall that is still walking the tiles, so no snow is laid behind the thaw.
TEST(Snow, NoSnowIsLeftOnceTheThawHasPassed) {
  LittleWorld world;
  const Ref<SnowController> controller = SpawnSnowController(2, 0.25f);
  controller->Tiles = {SpawnTile(1.f), SpawnTile(3.f), SpawnTile(5.f)};
  controller->StartGroundSnowFadeIn();
  RunFrames(1);
  controller->StartGroundSnowMelt();
  RunSeconds(6.f);
  EXPECT_EQ(LyingSnow(), 0);
}

// Scenery whose snow overlay lacks one of its two pictures says so and keeps out of the snow, rather than failing at
// every snowfall and thaw.
TEST(Snow, AnOverlayWithoutOneOfItsPicturesSaysSoAndStaysBare) {
  LittleWorld world;
  SpawnSnowController(1, 0.01f);
  for (const std::string_view link : {"_foregroundSprite: ./Front", "_backgroundSprite: ./Back"}) {
    SCOPED_TRACE(link);
    LogCapture log;
    const Ref<SnowFader> fader =
        Spawn(Format("{{name: Rock, components: {{SnowFader: {{{0}, _fadeSpeed: 0.5}}}}, children: [{{name: Front, "
                     "components: {{SpriteRenderer: {{}}}}}}, {{name: Back, components: {{SpriteRenderer: {{}}}}}}]}}",
                     link))
            ->GetComponent<SnowFader>();
    EXPECT_TRUE(log.Contains("is missing a Snow Fader link, plaese fix this"));
    EXPECT_FALSE(fader->enabled());
    Managers::Inst()->world->OnStartedSnowing();
    RunSeconds(0.5f);
    Managers::Inst()->director->OnWinterEnd();
    RunSeconds(0.5f);
  }
}

// Scenery that its snowy pictures stand in for comes back whole from a thaw or a revert that cuts a snowfall short,
// though its own picture was half faded out under the snowier one.
TEST(Snow, SceneryThawedInTheMiddleOfASnowfallComesBackWhole) {
  LittleWorld world;
  SpawnSnowController(1, 0.01f);
  for (const bool revert : {false, true}) {
    SCOPED_TRACE(revert ? "revert" : "thaw");
    const Ref<SnowFader> fader =
        Spawn(
            "{name: Rock, components: {SnowFader: {_snowLayerProtocol: Replace, _foregroundSprite: ./Front, "
            "_backgroundSprite: ./Back, _fadeSpeed: 0.02, _snowfallStages: "
            "['Sprites/Landscape/OakAndBirch/Snow#low.0']}}, children: [{name: Front, components: {SpriteRenderer: "
            "{}}}, {name: Back, components: {SpriteRenderer: {sprite: 'Sprites/Landscape/OakAndBirch/Snow#mid.0'}}}]}")
            ->GetComponent<SnowFader>();
    const Ref<SpriteRenderer> back = fader->object()->FindChild("Back")->GetComponent<SpriteRenderer>();
    const Ref<Sprite> original = back->sprite;
    Managers::Inst()->world->OnStartedSnowing();
    ASSERT_TRUE(RunUntil([&] { return back->alpha() < 0.6f; }, 5.f));
    if (revert) {
      fader->RevertToOriginal();
    } else {
      Managers::Inst()->director->OnWinterEnd();
    }
    RunSeconds(2.f);
    EXPECT_EQ(back->sprite, original);
    EXPECT_FLOAT_EQ(back->alpha(), 1.f);
    Destroy(fader->object());
    RunFrames(1);
  }
}

}  // namespace
