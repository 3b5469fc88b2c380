#pragma once

#include "playtest/game_driver.h"
#include "support/testing.h"

/// The real game in a test's own home folder, launched and played through its intro: the monarch stands on the first
/// island, short of the unlit camp, with the clock running.
///
///   Scenario game({.biome = 1});
///   game.SetCoins(5);
///   ASSERT_TRUE(game.PayFor(game.Nearest<PayableUpgrade>(0.f)));
class Scenario : public GameDriver {
 public:
  explicit Scenario(Options options = {}) : GameDriver(InTestHome(std::move(options))) {
    if (!RunUntilPlaying()) throw std::runtime_error(Format("The game did not get to play: it is in {0}", state()));
  }

  static std::string home() { return TestFolder() + "/home"; }

  /// For a test of the launch itself: `GameDriver game(Scenario::InTestHome());`
  static Options InTestHome(Options options = {}) {
    Log::setConsoleLevel(Log::Level::Fault);
    options.home = home();
    return options;
  }

  /// Pays for the camp's fire, which also opens the tutorial's walls around a new camp. False when it is not paid.
  [[nodiscard]] bool LightTheCamp();

  /// Open ground to set a building down on: the first x from `from`, a unit at a time towards `direction` (+1 or -1),
  /// with no payable within 3 units, so that it stands clear of the camp's mounds and shops. Gives up after 40 steps.
  float OpenGround(float from, int direction) const;

  /// How many times the menu's sound of a move has begun, counted from each frame's end.
  std::shared_ptr<int> CountMoves();

  /// Keeps a picture as NAME.png in the folder that HEARTHWARD_SHOTS names, for a person to look at.
  void Show(std::string_view name) const {
    if (const char* folder = std::getenv("HEARTHWARD_SHOTS")) TakePicture(Format("{0}/{1}.png", folder, name));
  }
};
