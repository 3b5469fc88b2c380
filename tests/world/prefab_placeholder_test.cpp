#include "support/testing.h"
#include "units/little_world.h"

namespace {

// A placeholder that names no template says so and goes, and puts nothing in its place.
TEST(PrefabPlaceholder, ThatNamesNoTemplateSaysSoAndGoes) {
  LittleWorld world;
  const LogCapture log;
  const Ref<SceneObject> placeholder = Spawn("{name: Empty Place, components: {PrefabPlaceholder: {}}}");
  RunFrames(2);
  EXPECT_FALSE(placeholder);
  EXPECT_TRUE(log.Contains("The placeholder Empty Place has no template"));
}

}  // namespace
