/*
 * Feeds raw key, pad and touch events and reads them back as a player's actions. Events wait until
 * a frame runs, so each test feeds first, runs a frame and then asks. What was pressed or released
 * is true for that frame, which is why the tests check after each step.
 */
#include "engine/input/input.h"

#include "services/input/input_action_ids.h"
#include "support/testing.h"

using namespace InputActionIds;

namespace {

void Hold(KeyCode key, bool held) {
  Input::Feed::Key(key, held);
  RunFrames();
}

TEST(Input, APressShorterThanAFrameStillGoesDownAndUp) {
  Input::Feed::Key(KeyCode::S, true);
  Input::Feed::Key(KeyCode::S, false);
  // Both events came before this frame. The press is shown now and the release is held back for
  // the next frame, so neither is lost.
  RunFrames();
  const InputPlayer& player = Input::GetPlayer(0);
  EXPECT_TRUE(player.GetButtonDown(Pay));
  EXPECT_TRUE(player.IsCurrentInputSource(Pay, ControllerType::Keyboard));
  EXPECT_FALSE(Input::GetPlayer(1).GetButton(Pay));
  RunFrames();
  EXPECT_TRUE(player.GetButtonSinglePressUp(Pay));
}

TEST(Input, DoublePressesAreQuickAndInOneDirection) {
  const InputPlayer& player = Input::GetPlayer(0);
  Hold(KeyCode::A, true);
  EXPECT_EQ(player.GetAxis(Horizontal), -1.f);
  Hold(KeyCode::A, false);
  Hold(KeyCode::A, true);
  EXPECT_TRUE(player.GetNegativeButtonDoublePressDown(Horizontal));
  Hold(KeyCode::A, false);
  // This press follows quickly, but the last one went the other way, so it is no double press. The
  // next one has the right direction but comes half a second too late.
  Hold(KeyCode::D, true);
  EXPECT_FALSE(player.GetButtonDoublePressDown(Horizontal));
  Hold(KeyCode::D, false);
  RunSeconds(0.5f);
  Hold(KeyCode::D, true);
  EXPECT_FALSE(player.GetButtonDoublePressDown(Horizontal));
}

TEST(Input, PadsAreDealtOutAndReleasedWhenUnplugged) {
  Controller& first = Input::Feed::ConnectPad("XInput pad");
  Controller& second = Input::Feed::ConnectPad("Sony pad");
  // Pads go to the players in the order they connect, so 0.1 is for player 0 and 0.9 for player 1.
  first.SetAxisValue(ToBits(PadAxis::LeftX), 0.1f);
  second.SetAxisValue(ToBits(PadAxis::LeftX), 0.9f);
  RunFrames();
  EXPECT_EQ(Input::GetPlayer(0).GetAxis(Horizontal), 0.f) << "inside the dead zone";
  EXPECT_EQ(Input::GetPlayer(1).GetAxis(Horizontal), 0.9f);
  EXPECT_EQ(Input::GetPlayer(1).lastActiveController(), &second);

  Input::Feed::DisconnectPad(second);
  RunFrames();
  EXPECT_TRUE(Input::GetPlayer(1).GetButtonUp(Horizontal));
}

TEST(Input, TheQuickestSwipeIsSeenToBeginMoveAndEnd) {
  Input::Feed::TouchDown(7, {10.f, 10.f});
  Input::Feed::TouchMove(7, {90.f, 10.f});
  Input::Feed::TouchUp(7);
  // All three events were fed at once, yet each phase gets a frame of its own. The fourth frame
  // drops the touch.
  for (const TouchPhase phase : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}) {
    RunFrames();
    ASSERT_EQ(Input::touches().size(), 1u);
    EXPECT_EQ(Input::touches()[0].phase, phase);
  }
  RunFrames();
  EXPECT_TRUE(Input::touches().empty());
}

}  // namespace
