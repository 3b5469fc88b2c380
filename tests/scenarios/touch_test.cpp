#include "common/scene/managers.h"
#include "engine/input/input.h"
#include "engine/render/window.h"
#include "flow/game_types.h"
#include "monarch/player.h"
#include "saves/global_save_data.h"
#include "services/input/input_action_ids.h"
#include "services/input/touch_controls.h"
#include "support/scenario.h"

namespace {

// A finger held on the screen steers: sideways past the inner dead zone the monarch walks, past the outer one it
// gallops; downwards past three quarters of the inner zone it pays for as long as it stays there.
TEST(Touch, DragsWalkGallopAndPay) {
  Input::Feed::TouchSupported(true);
  Scenario game;
  const Ref<TouchControls> touch = game.managers()->touchControls;
  ASSERT_TRUE(touch->touchEnabled);
  const Vector2 start{Screen::width() * 0.4f, Screen::height() * 0.5f};
  const auto speedWhenDragged = [&](Vector2 offset) {
    Input::Feed::TouchDown(1, start);
    game.Run(0.1f);
    Input::Feed::TouchMove(1, start + offset);
    game.Run(1.f);
    const float from = game.monarch()->x();
    game.Run(1.f);
    const float speed = game.monarch()->x() - from;
    Input::Feed::TouchUp(1);
    game.Run(1.f);
    return speed;
  };
  EXPECT_NEAR(speedWhenDragged({touch->deadzoneInner() * 0.5f, 0.f}), 0.f, 0.05f) << "inside the inner zone";
  const float walk = speedWhenDragged({touch->deadzoneInner() + 4.f, 0.f});
  const float gallop = speedWhenDragged({touch->deadzoneOuter() + 4.f, 0.f});
  EXPECT_GT(walk, 0.5f);
  EXPECT_GT(gallop, walk * 1.5f);

  Input::Feed::TouchDown(1, start);
  game.Run(0.1f);
  Input::Feed::TouchMove(1, start + Vector2(0.f, -touch->deadzoneInner() * 0.8f));
  game.Run(0.3f);
  EXPECT_TRUE(Input::GetPlayer(0).GetButton(InputActionIds::Pay)) << "paying while held";
  Input::Feed::TouchUp(1);
  game.Run(0.2f);
  EXPECT_FALSE(Input::GetPlayer(0).GetButton(InputActionIds::Pay));
}

}  // namespace

namespace {

/// Launches on touch and presses on to the intro, with the tutorial done before or not.
bool TappedThriceInTheIntroSkips(bool tutorialDone) {
  Input::Feed::TouchSupported(true);
  GameDriver game(Scenario::InTestHome());
  const bool reached = game.RunUntil(
      [&] {
        if (GlobalSaveData::loaded()) GlobalSaveData::loaded()->SetHasCompletedTutorial(tutorialDone);
        if (game.state() == GameState::Intro) return true;
        game.PressOnTowardsPlay();
        return false;
      },
      180.f);
  EXPECT_TRUE(reached) << "the game got to its intro";
  game.ReleaseKeys();
  game.Run(2.f);
  const Vector2 spot{Screen::width() * 0.5f, Screen::height() * 0.5f};
  for (int tap = 0; tap < 3; ++tap) {
    Input::Feed::TouchDown(tap + 1, spot);
    game.Run(0.1f);
    Input::Feed::TouchUp(tap + 1);
    game.Run(0.1f);
  }
  return game.RunUntil([&] { return game.state() == GameState::Playing; }, 3.f);
}

TEST(Touch, ThreeTapsSkipTheIntroOnceTheTutorialIsDone) { EXPECT_TRUE(TappedThriceInTheIntroSkips(true)); }

TEST(Touch, ThreeTapsDoNotSkipTheFirstIntro) { EXPECT_FALSE(TappedThriceInTheIntroSkips(false)); }

}  // namespace
