/*
 * Checks that hint triggers save and restore their hint by name, and that the text object places
 * its parts by offset. A trigger saves only the bare name of its hint and looks it up again in the
 * hints' folder on loading, so a name that does not fit there must leave it without a hint. The
 * text test works on a template's instance and compares positions with those it had at first.
 */
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "support/testing.h"
#include "wildlife/guide/ghost_hint_data.h"
#include "wildlife/guide/ghost_hint_object_text.h"
#include "wildlife/guide/ghost_hint_trigger.h"

namespace {

// The hint goes into the YAML without quotes, so "null" is read as no value and gives a trigger
// without a hint, while a content path gives one with it.
Ref<GhostHintTrigger> SpawnTrigger(std::string_view hint) {
  const std::string yaml = "{components: {GhostHintTrigger: {hintData: " + std::string(hint) + "}}}";
  return Spawn(yaml)->GetComponent<GhostHintTrigger>();
}

TEST(GhostHintTrigger, ARestoredTriggerFindsItsHintByItsBareName) {
  const Ref<GhostHintTrigger> saved = SpawnTrigger("Ghost/BuyBow");
  const SavedRecord record = saved->RetrieveData();
  EXPECT_EQ(record.As<GhostHintTriggerData>().hintDataPath, "BuyBow");

  const Ref<GhostHintTrigger> restored = SpawnTrigger("null");
  restored->ApplyData(record);
  EXPECT_EQ(restored->hintData, Content::Load<GhostHintData>("Ghost/BuyBow"));

  // A saved name reaches nothing outside the hints' folder, and no other kind of asset.
  for (const char* name :
       {"", "Missing", "../Prefabs/Wildlife/Ghost", "Ghost/BuyBow", "Hint/../BuyBow", "BuyBow.yaml"}) {
    // A real hint is put back before each bad name. Otherwise the hint cleared by one pass would
    // let the next pass succeed even if ApplyData did nothing.
    restored->hintData = Content::Load<GhostHintData>("Ghost/Run");
    restored->ApplyData(GhostHintTriggerData{true, name});
    EXPECT_FALSE(restored->hintData) << name;
  }
}

TEST(GhostHintTrigger, ATriggerWithoutAHintSavesAnEmptyNameAndLoadsIdle) {
  LogCapture log;
  const Ref<GhostHintTrigger> trigger = SpawnTrigger("null");
  RunFrames(2);
  // Two frames have run, yet the message is expected once: it must not repeat with each frame.
  EXPECT_EQ(log.Count("No hint data for object"), 1);
  const auto data = trigger->RetrieveData().As<GhostHintTriggerData>();
  EXPECT_EQ(data.hintDataPath, "");
  trigger->ApplyData(data);
  EXPECT_FALSE(trigger->hintData);
}

TEST(GhostHintObjectText, EachHintOffsetsTheTextFromWhereTheTemplateHasIt) {
  const Ref<GhostHintObjectText> text =
      Instantiate(Content::Load<SceneObject>("Prefabs/Wildlife/GhostHintText"))->GetComponent<GhostHintObjectText>();
  const Vector3 glyphHome = text->glyph->localPosition();
  const Vector3 textHome = text->textMesh->localPosition();
  text->SetOffset({1.f, 0.5f, 0.f});
  // The second offset replaces the first. If offsets added up, the parts would end at (1, 0.75, 0)
  // from home instead of (0, 0.25, 0).
  text->SetOffset({0.f, 0.25f, 0.f});
  EXPECT_EQ(text->glyph->localPosition(), glyphHome + Vector3(0.f, 0.25f, 0.f));
  EXPECT_EQ(text->textMesh->localPosition(), textHome + Vector3(0.f, 0.25f, 0.f));
}

}  // namespace
