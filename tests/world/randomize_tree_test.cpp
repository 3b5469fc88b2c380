#include "engine/render/sprite_renderer.h"
#include "support/testing.h"

namespace {

// A tree's shade is not saved, only its depth: a tree loaded behind the people is pale again, one in front is not.
TEST(RandomizeTree, ALoadedTreeTakesItsShadeFromItsDepth) {
  const Color pale = *Color::FromHex("#c4ccd0");
  for (const auto& [depth, shade] : {std::pair{1.6f, pale}, std::pair{0.3f, Color::white}}) {
    const Ref<SceneObject> tree = Spawn(Format(R"(
name: Tree
position: [0, 0.875, {0}]
components: {{RandomizeTree: {{zFront: 0.3, zBack: 1.6, backColor: "#c4ccd0"}}, SpriteRenderer: {{}}}}
children: [{{name: Leaves, components: {{SpriteRenderer: {{}}}}}}]
)",
                                               depth));
    RunFrames(1);
    EXPECT_EQ(tree->GetComponent<SpriteRenderer>()->color, shade) << "at depth " << depth;
    EXPECT_EQ(tree->FindChild("Leaves")->GetComponent<SpriteRenderer>()->color, shade) << "at depth " << depth;
    Destroy(tree);
  }
}

}  // namespace
