#pragma once

#include <array>
#include <string>

/// The seeded generator that shapes an island (Knuth's subtractive one), and a count of what has been drawn from it.
/// Its sequence must never change: a seed has to give every player the same island.
class CountedRandom {
 public:
  explicit CountedRandom(int seed);

  int Next();
  /// `max` is left out.
  int Next(int max) { return Next(0, max); }
  int Next(int min, int max);
  float RandomFloat(float min, float max);

  int count() const { return _count; }
  std::string ToString() const;

 private:
  int Sample();
  double UnitSample();

  int _seed;
  int _count = 0;
  std::array<int, 56> _state{};
  int _next = 0;
  int _nextPartner = 21;
};
