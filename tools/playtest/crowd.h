#pragma once

#include "engine/engine.h"

class GameDriver;

/// Keeps a number of extra units on the island, to measure the game under load. The monarch comes to no harm meanwhile.
class Crowd {
 public:
  explicit Crowd(int size) : _units(size) {}

  /// Replaces those who have fallen.
  void Replenish(GameDriver& game);

 private:
  std::vector<Ref<SceneObject>> _units;
};
