/*
 * The seeded and unseeded calls share one Roll, so both choose by the same rule and differ only in
 * their source.
 */
#pragma once

#include "world/randomize/randomizer.h"

class AnimatorController;

/// Picks the animator's controller.
class RandomizeAnimatorController : public Component, public IRandomizer {
 public:
  void Randomize() override { Roll({}); }
  void Randomize(CountedRandom& rand) override { Roll(rand); }
  void OnCreate() override;

  bool randomizeOnAwake = true;
  std::vector<Ref<AnimatorController>> options;

 private:
  void Roll(Randomizer::Dice dice);
};
