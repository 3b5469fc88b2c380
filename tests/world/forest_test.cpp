#include "world/nature/forest.h"
#include "engine/render/sprite_renderer.h"
#include "support/testing.h"
#include "units/little_world.h"
#include "world/nature/forest_item.h"

namespace {

// On a far layer that slides at half the camera's pace, a curtain's world x is not where it stands over the ground.
// Cut between them, each curtain goes to the forest on its own side of the cut.
TEST(Forest, ASplitOnAFarLayerSortsCurtainsByWhereTheyStandOverTheGround) {
  LittleWorld world;
  const Ref<SceneObject> layer = Spawn(R"(
name: Far Woods
# No level takes the layer: it stands where the camera at 0 would put it.
components: {Parallax2D: {ratio: [0.5, 1], enabled: false}}
children:
  # Over the ground at x 2 and 10.
  - {name: Near, position: [1, 0, 0], components: {ForestItem: {controlsForestSize: true, sizePadding: 1}}}
  - {name: Far, position: [5, 0, 0], components: {ForestItem: {controlsForestSize: true, sizePadding: 1}}}
)");
  const Ref<ForestItem> near = layer->FindChild("Near")->GetComponent<ForestItem>();
  const Ref<ForestItem> far = layer->FindChild("Far")->GetComponent<ForestItem>();
  constexpr std::string_view ForestYaml = "{name: Forest, components: {GAPS: {region: [0, 0, 1, 2]}, Forest: {}}}";
  const Ref<Forest> left = Spawn(ForestYaml)->GetComponent<Forest>();
  const Ref<Forest> right = Spawn(ForestYaml)->GetComponent<Forest>();
  for (const Ref<ForestItem>& curtain : {near, far}) {
    left->Add(curtain);
    curtain->SetForest(left);
  }

  left->Split(7.f, *right);  // right of the far curtain's world x, left of its place over the ground
  EXPECT_EQ(near->forest(), left);
  EXPECT_EQ(far->forest(), right);
  EXPECT_LT(left->GetRegion().xMax(), 7.f);
  EXPECT_GT(right->GetRegion().xMin(), 7.f);
}

}  // namespace
