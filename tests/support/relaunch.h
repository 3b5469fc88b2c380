#pragma once

#include <functional>

#include "support/scenario.h"

/// Saves the island and the campaign at once, and waits until the files are written. False when they are not.
[[nodiscard]] bool SaveAndWait(GameDriver& game);

/// An earlier session of the player's, as a launch of its own in a child process: the game is launched with `options`
/// and handed to `play` once it plays, and what `play` returns comes back. A failure, a fault or a throw in there
/// fails the test. The process must have no threads yet, since it is forked.
///
///   const std::string before = InAnotherLaunch([](GameDriver& game) { return SaveAndWait(game) ? Survey(game) : "";
///   }); Scenario game;   // the next launch, on the same home folder
std::string InAnotherLaunch(const std::function<std::string(GameDriver&)>& play,
                            GameDriver::Options options = Scenario::InTestHome());
