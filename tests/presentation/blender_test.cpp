#include "presentation/blend/blender.h"
#include "presentation/blend/blender_state.h"
#include "support/testing.h"

namespace {

// A reload puts each look back on its way: the darkness that dawn was clearing fades on straight from where it stood,
// while a weather look under the one that replaces it holds until that one has risen and then fades over 3 s.
TEST(Blender, ALookSavedOnItsWayOutGoesOnAsItWent) {
  const Ref<Blender> blender =
      Spawn("{name: Blender, components: {Blender: {enabled: false}}}")->GetComponent<Blender>();
  blender->InitializeBlenderStates("OakAndBirch");
  BlenderData saved;
  saved.statesP1 = {{"Retaliation", 0.5f, 0.f, 5.f, 5.f},
                    {"Clear - Spring - Day", 1.f, 0.f, 8.f, 8.f},
                    {"Cloudy - Spring - Day", 0.2f, 1.f, 5.f, -1.f}};
  blender->ApplyData(saved);
  const auto weightOf = [&](const std::string& name) {
    return blender->FindState(blender->GetBlenderState(name), 0)->weight;
  };
  const auto run = [&](float seconds) {
    for (int frame = 0; frame < int(seconds * 60.f + 0.5f); ++frame) {
      RunFrames(1);
      for (const Blender::Fader& fader : blender->stackP1) fader->Step();
    }
  };

  run(2.5f);
  EXPECT_NEAR(weightOf("Retaliation"), 0.25f, 0.01f);
  EXPECT_FLOAT_EQ(weightOf("Clear - Spring - Day"), 1.f);
  run(2.6f);
  EXPECT_TRUE(blender->FindState(blender->GetBlenderState("Retaliation"), 0)->removeNow);
  EXPECT_NEAR(weightOf("Clear - Spring - Day"), 1.f, 0.05f);
  EXPECT_NEAR(weightOf("Cloudy - Spring - Day"), 1.f, 0.01f);
  run(1.5f);
  EXPECT_NEAR(weightOf("Clear - Spring - Day"), 0.5f, 0.05f);
}

// The two blended looks last as long as the blender: switched off, as the managers are behind the screen of a lost
// crown, it keeps them for the frames still drawn, and it lets go of them when it goes.
TEST(Blender, KeepsItsTwoResultsWhileSwitchedOffAndLetsGoOfThemWhenItGoes) {
  const Ref<Blender> blender =
      Spawn("{name: Blender, components: {Blender: {enabled: false}}}")->GetComponent<Blender>();
  for (Ref<BlenderState>* state : {&blender->stateP1, &blender->stateP2}) {
    *state = Content::Create<BlenderState>();
    (*state)->SetAllParamsEnabled(true);
  }
  const Ref<BlenderState> one = blender->stateP1, two = blender->stateP2;
  blender->setEnabled(true);
  RunFrames(1);
  blender->setEnabled(false);
  RunFrames(1);
  EXPECT_TRUE(one && two);

  Destroy(blender->object());
  RunFrames(1);
  EXPECT_FALSE(one);
  EXPECT_FALSE(two);
}

}  // namespace
