/*
 * Both public calls end in one Roll; an empty Dice draws from the game's generator, the other from
 * the seed.
 */
#pragma once

#include "world/randomize/randomizer.h"

/// Picks the animator's "Variation".
class RandomizeAnimation : public Component, public IRandomizer {
 public:
  void Randomize() override { Roll({}); }
  void Randomize(CountedRandom& rand) override { Roll(rand); }
  void OnCreate() override;

  bool randomizeOnAwake = true;
  int variations = 0;

 private:
  void Roll(Randomizer::Dice dice);
};
