/*
 * Draws all numbers from one 64-bit counter, which each draw advances by a fixed step and then
 * scrambles. Restoring a saved state therefore repeats the same sequence.
 */
#include "engine/core/random.h"

namespace Random {
namespace {

State current = 0;

// SplitMix64: the same sequence with every standard library.
uint32_t Next() {
  uint64_t bits = current += 0x9E3779B97F4A7C15;
  bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9;
  bits = (bits ^ bits >> 27) * 0x94D049BB133111EB;
  return static_cast<uint32_t>((bits ^ bits >> 31) >> 32);
}

}  // namespace

void Seed(uint64_t seed) { current = seed; }
State state() { return current; }
void setState(State state) { current = state; }

// 24 bits fit a float exactly, and dividing by the largest such number makes 1 reachable.
float Value() { return static_cast<float>(Next() >> 8) / 0xFFFFFF; }

float Range(float min, float max) { return min + (max - min) * Value(); }

int Range(int min, int max) {
  const int64_t span = int64_t{max} - min;
  // Scales the draw by its high half: 0x80000000 with a span of 10 gives step 5. Crossed limits
  // count down from `min`, still leaving out `max`.
  const auto step = static_cast<int64_t>(uint64_t{Next()} * static_cast<uint64_t>(std::abs(span)) >> 32);
  return static_cast<int>(span < 0 ? min - step : min + step);
}

Vector2 InsideUnitCircle() {
  // The root spreads points evenly by area; a plain radius would crowd the centre.
  const float radius = std::sqrt(Value());
  return Mathf::Rotate({radius, 0.f}, Range(0.f, 360.f));
}

}  // namespace Random
