#include "presentation/camera/dejiggler.h"
#include "units/little_world.h"

namespace {

// Halfway between two pixels goes to the even one; depth is left alone.
TEST(PixelGrid, RoundsToTheNearestPixelAndTiesToTheEvenOne) {
  const std::vector<std::pair<float, float>> cases{
      {1.5f / 32.f, 2.f / 32.f}, {2.5f / 32.f, 2.f / 32.f}, {-0.5f / 32.f, 0.f}, {1.1f, 35.f / 32.f}};
  for (const auto& [raw, rounded] : cases) EXPECT_EQ(Dejiggler::RoundToPixels(raw), rounded) << raw;
  EXPECT_EQ(Dejiggler::RoundToPixels(Vector3(2.5f / 32.f, 0.3f, 0.123f)), Vector3(2.f / 32.f, 10.f / 32.f, 0.123f));
}

// The ruler shrine's portrait hangs between two rows of pixels: it is put on the grid as it is made, wherever the
// shrine stands.
TEST(PixelGrid, TheRulerShrinesPortraitLiesOnIt) {
  LittleWorld world;
  const Ref<SceneObject> shrine = world.Spawn("Prefabs/Buildings and Interactive/ShrineRuler", 10.3f);
  RunFrames(1);
  const Vector3 portrait = shrine->FindChild("Portrait")->position();
  EXPECT_EQ(Dejiggler::RoundToPixels(portrait), portrait);
  EXPECT_NEAR(portrait.y - shrine->y(), 1.1f, 1.f / 64.f);
}

}  // namespace
