#pragma once

#include "world/randomize/randomizer.h"

/// Stands a tree in front of the people or, darker, behind them.
class RandomizeTree : public Component, public IRandomizer {
 public:
  void Randomize() override { Roll({}); }
  void Randomize(CountedRandom& rand) override { Roll(rand); }
  void OnStart() override { Shade(); }

  float zFront = 0.01f;
  float zBack = 1.6f;
  float frontChance = 0.5f;
  Color backColor = Color::white;
  float randomOffsetRange = 0.01f;

 private:
  void Roll(Randomizer::Dice dice);
  /// The seeded roll also gives its foliage the shade as their background colour.
  void Tint(bool inFront, bool withFoliage);
  void Shade();
};
