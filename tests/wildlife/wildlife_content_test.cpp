/*
 * Checks the wildlife content itself: that its assets load, that the tutorial's list matches the
 * hints on disk and that the guide's frames stand on the ground. The tests go through real
 * content, so a new or changed asset can fail them without any change in code. The last one
 * measures the pixels of the rulers' pictures, using the cell size, pivot and strips that each
 * sprite sheet declares.
 */
#include "common/units/util.h"
#include "engine/animation/animator.h"
#include "engine/render/bitmap.h"
#include "engine/render/sprite.h"
#include "support/testing.h"
#include "wildlife/guide/ghost_hint_data.h"
#include "wildlife/guide/tutorial_manager.h"

namespace {

TEST(WildlifeContent, EveryTemplateLoadsWithWhatItsAnimatorAsksFor) {
  int loaded = 0;
  for (const std::string& path : Content::List()) {
    const bool isOurs = path.starts_with("Prefabs/Wildlife/") || path.starts_with("Ghost/") ||
                        path.starts_with("Animators/Wildlife/") || path.starts_with("Data/Wildlife/") ||
                        path == "Prefabs/Managers/TutorialManager" || path == "Prefabs/Scenery/BirdShrub" ||
                        path == "Prefabs/Environment/Forest" || path == "Prefabs/Characters/BeggarCamp" ||
                        path == "Prefabs/Buildings and Interactive/Campfire" ||
                        path == "Prefabs/Buildings and Interactive/ShopBow" ||
                        path == "Prefabs/Buildings and Interactive/Wall0";
    if (!isOurs) continue;
    // Looked up as a plain Object, because the paths cover several kinds of asset. Only those that
    // are scene objects go on to have their animators checked.
    const Ref<Object> found = Content::Find<Object>(path);
    ASSERT_TRUE(found) << path;
    ++loaded;
    if (const Ref<SceneObject> prefab = found.As<SceneObject>()) {
      for (const Ref<Animator>& animator : prefab->GetComponentsInChildren<Animator>(true)) {
        // A problem is recorded without ending the test, so one run lists them all; an asset that
        // does not load ends it at once.
        for (const std::string& problem : animator->FindProblems()) ADD_FAILURE() << path << ": " << problem;
      }
    }
  }
  // Guards against passing with nothing checked, as would happen if the listing came back empty or
  // the folders were renamed.
  EXPECT_GT(loaded, 20);
}

// Hints travel to the peer as their place in the manager's list, so every hint must have one.
TEST(WildlifeContent, TheTutorialListsEveryHintOnce) {
  const Ref<TutorialManager> manager = Content::Load<TutorialManager>("Prefabs/Managers/TutorialManager");
  const std::vector<Ref<GhostHintData>> hints = Content::LoadAll<GhostHintData>("Ghost");
  ASSERT_FALSE(hints.empty());
  for (const Ref<GhostHintData>& hint : hints) {
    EXPECT_EQ(std::ranges::count(manager->hintDatas, hint), 1) << hint->name();
  }
  // Every hint is in the list once, so equal sizes also rule out entries that are empty or not
  // among the folder's hints.
  EXPECT_EQ(manager->hintDatas.size(), hints.size());
}

// The guide wears a seated ruler's frames, whose pivot is at the saddle. Where the realm puts it, the lowest pixel of
// every frame it plays stands on the ground, for every ruler's look: not sunk into the grass, nor floating above it.
TEST(WildlifeContent, TheGuideStandsOnTheGround) {
  const float guideY = Content::Load<SceneObject>("Prefabs/Wildlife/Ghost")->localPosition().y;
  // Half a pixel in world units, the most that the feet may be off the ground either way.
  constexpr float HalfAPixel = 0.5f / Sprite::PixelsPerUnit;
  for (const char* look : {"King", "Queen", "Prince", "Princess", "Hooded", "Kageru", "Osric", "Varkon", "Ysolde"}) {
    const std::string path = std::string("Sprites/Rulers/") + look;
    const Ref<SpriteSheet> sheet = Content::Load<SpriteSheet>(path);
    const Bitmap picture = Bitmap::Load(Content::FileOf(path, ".png"));
    int row = 0;
    for (const auto& [strip, count] : sheet->strips) {
      if (strip == "idle" || strip == "walk" || strip == "special") {
        for (int frame = 0; frame < count; ++frame) {
          const auto [width, height] = std::pair(int(sheet->cell.x), int(sheet->cell.y));
          // Strips are stacked from the top of the picture, but the rectangle's y counts from the
          // bottom. In a picture 96 high with cells 32 high, row 0 starts at 96 - 32 = 64 and row
          // 2 at 0.
          const PixelRect cell{frame * width, picture.height() - (row + 1) * height, width, height};
          const PixelRect shown = picture.Crop(cell).VisibleArea();
          // A frame with nothing visible has no lowest pixel to measure.
          if (shown.width == 0) continue;
          // The pivot sits at guideY, so the lowest visible pixel lies below it by their distance
          // within the cell. With the pivot at 20 and the lowest pixel at 4, the feet are 16
          // pixels under guideY, turned into world units by the division.
          const float feet = guideY + (float(shown.y) - sheet->pivot.y) / Sprite::PixelsPerUnit;
          EXPECT_NEAR(feet, Util::GroundY, HalfAPixel) << look << "#" << strip << "." << frame;
        }
      }
      // Counted for skipped strips as well, since they take up a row too; otherwise later strips
      // would be cut from the wrong place.
      ++row;
    }
  }
}

}  // namespace
