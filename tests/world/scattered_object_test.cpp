#include "world/level/scattered_object.h"
#include "support/testing.h"
#include "units/little_world.h"

namespace {

// A template's own scatter settings are written on it as they are on a biome's record, count where the biome has no
// record of its name, and start a record: all of them but the depth override.
TEST(ScatteredObject, ATemplatesOwnSettingsCountWithoutARecordAndStartOne) {
  LittleWorld world;
  Content::Define("Tests/Scatter/Loose",
                  "{name: Loose, components: {ScatteredObject: {spacing: 3, minSpacing: 1.5, irregularity: 0, "
                  "avoidOverlapWith: [Wall], overrideZDepth: true, newZDepth: 2}}}");
  const Ref<ScatteredObject> loose = Content::Load<SceneObject>("Tests/Scatter/Loose")->GetComponent<ScatteredObject>();
  ASSERT_TRUE(loose);
  ASSERT_FALSE(loose->FindRecord());
  EXPECT_EQ(loose->Spacing(), 3.f);
  EXPECT_EQ(loose->MinSpacing(), 1.5f);

  Content::Define("Tests/Scatter/Started", "{type: ScatteredObjectData}");
  const Ref<ScatteredObjectData> started = Content::Load<ScatteredObjectData>("Tests/Scatter/Started");
  loose->InitData(*started);
  EXPECT_TRUE(ScatteredObjectData::TestEquality(*started, *loose));
  EXPECT_EQ(started->avoidOverlapWith, std::vector<std::string>{"Wall"});
  EXPECT_FALSE(started->overrideZDepth);
  EXPECT_EQ(started->newZDepth, 0.f);
}

}  // namespace
