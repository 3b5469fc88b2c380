#pragma once

#include <random>

#include "playtest/bot.h"

/// Mashes every control, as a small child might. Unlike a child it never leaves the game: while the menu's way out is
/// selected it presses nothing but a move away, so that its days are played.
class RandomBot : public Bot {
 public:
  explicit RandomBot(uint64_t seed) : _dice(seed) {}

  void Act(GameDriver& game) override;

 private:
  bool OneIn(int chances) { return _dice() % chances == 0; }

  std::mt19937_64 _dice;  // its own, so that it does not draw from the game's
};
