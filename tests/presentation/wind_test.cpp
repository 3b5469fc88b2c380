#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "presentation/sprites/affected_by_wind.h"
#include "units/little_world.h"

namespace {

// A sprite that the camera has seen before its bending starts bends from its start on: it has no change of view left
// to wait for. Here the bending is switched on by the first sight, as the sprite comes into view, and starts after it.
TEST(AffectedByWind, ASpriteSeenBeforeItsStartBends) {
  LittleWorld world;
  const Ref<SceneObject> stalk = Spawn(
      "{name: Stalk, position: [0, 1, 0], components: {SpriteRenderer: {sprite: \"Sprites/Sky/Lightning#ground\"}, "
      "AffectedByWind: {enabled: false, fixtureY: 0.5}}}");
  RunFrames(3);
  const Ref<SpriteRenderer> sprite = stalk->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(sprite->isVisible()) << "The camera sees it";
  EXPECT_TRUE(stalk->GetComponent<AffectedByWind>()->enabled());
  EXPECT_FLOAT_EQ(sprite->material()->GetVector("_WindParams").y, 1.5f) << "its bending height is given to the shader";
}

}  // namespace
