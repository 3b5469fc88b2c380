#include "services/input/inactive_input_detector.h"

#include "support/scenario.h"

namespace {

// A timed suppression counts the game's frame times one by one, and ends in the first frame at which their sum has
// reached its seconds; a paused game does not count at all.
TEST(SecondPad, ASuppressionLastsUntilTheSummedFrameTimesReachItsSeconds) {
  Scenario game;
  game.Run(2.f);
  const Ref<InactiveInputDetector> detector = InactiveInputDetector::Inst();
  ASSERT_TRUE(detector);
  ASSERT_FALSE(detector->currentlySuppressed);

  int framesBelowASecond = 0;
  for (float summed = 0.f; summed < 1.f; summed += GameDriver::frameSeconds) ++framesBelowASecond;

  detector->Suppress(1.f);
  EXPECT_TRUE(detector->currentlySuppressed && detector->handlingInactiveInput);
  Time::setTimeScale(0.f);
  for (int frame = 0; frame < 120; ++frame) game.Frame();
  EXPECT_TRUE(detector->currentlySuppressed) << "paused";
  Time::setTimeScale(1.f);

  int frames = 0;
  while (detector->currentlySuppressed && frames < 200) {
    game.Frame();
    ++frames;
  }
  EXPECT_EQ(frames, framesBelowASecond);
  EXPECT_FALSE(detector->handlingInactiveInput);
}

}  // namespace
