#pragma once

#include "engine/engine.h"

/// Shorthands over the shared random source.
namespace RandomX {

inline bool randomBool() { return Random::Range(0, 2) == 1; }
inline float RandomSign(float val = 1.f) { return randomBool() ? val : -val; }

/// Throws std::out_of_range for an empty list.
template <class List>
const auto& RandomElement(const List& list) {
  return list.at(Random::Range(0, static_cast<int>(list.size())));
}

/// The whole-number form is generous by one: a chance of 0 holds once in a hundred.
inline bool PercentChance(int chance) { return Random::Range(0, 100) <= chance; }
inline bool PercentChance(float chance) {
  return Random::Range(std::numeric_limits<float>::denorm_min(), 100.f) <= chance;
}

inline float RandomSignedRange(float min, float max) {
  const float value = Random::Range(min, 2.f * max);
  return value <= max ? value : -0.5f * value;
}

}  // namespace RandomX
