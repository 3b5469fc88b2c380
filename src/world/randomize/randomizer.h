#pragma once

#include "engine/engine.h"

class CountedRandom;

/// Something whose look varies. An island's generation randomizes it from the seed; anything made later, by chance.
class IRandomizer {
 public:
  virtual void Randomize() = 0;
  virtual void Randomize(CountedRandom& rand) = 0;

 protected:
  ~IRandomizer() = default;
};

namespace Randomizer {

/// Every active randomizer under `root`, in the order of the hierarchy.
void RandomizeChildren(Ref<SceneObject> root);
void RandomizeChildren(Ref<SceneObject> root, CountedRandom& rand);

/// Draws from a seeded generator, or without one from the game's, so that each randomizer is written once.
class Dice {
 public:
  Dice() = default;
  Dice(CountedRandom& seeded) : _seeded(&seeded) {}

  bool isSeeded() const { return _seeded != nullptr; }
  int Index(size_t count) const;
  float Range(float min, float max) const;

 private:
  CountedRandom* _seeded = nullptr;
};

}  // namespace Randomizer
