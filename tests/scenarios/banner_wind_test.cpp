#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/player.h"
#include "support/scenario.h"
#include "world/world.h"

namespace {

// The border's banner hangs on the picture that the wind at its pole bends it to, and follows the wind as it turns.
TEST(BannerInTheWind, ItsClothHangsOnThePictureThatTheWindBendsItTo) {
  Scenario game;
  const Ref<SceneObject> border = game.Spawn("Prefabs/Buildings and Interactive/Border", game.monarch()->x() + 3.f);
  const Ref<SceneObject> cloth = border->FindChild("Cloth");
  const World& world = *game.managers()->world;
  const auto expected = [&] {
    const float bend = (cloth->worldScale().x * world.WindSpeedCapped(cloth->x()) + 1.f) * 0.5f;
    return Content::Find<Sprite>(
        Format("Sprites/Objects/Banner#idle.{0}", Mathf::Clamp(Mathf::ToInt(bend * 6.f), 0, 5)));
  };
  std::vector<Ref<Sprite>> shown;
  for (int look = 0; look < 120 && shown.size() < 2; ++look) {
    game.Run(1.f);
    ASSERT_EQ(cloth->GetComponent<SpriteRenderer>()->sprite, expected()) << "after " << look << " s";
    if (std::ranges::find(shown, expected()) == shown.end()) shown.push_back(expected());
  }
  EXPECT_EQ(shown.size(), 2u) << "the wind turned it";
}

}  // namespace
