#pragma once

#include <cstdint>

#include "engine/core/math.h"

/// The one random source of the game. Never draw twice in one expression: C++ leaves their order open.
namespace Random {

/// Everything the next draws depend on.
using State = uint64_t;

void Seed(uint64_t seed);
State state();
void setState(State state);

/// 0 to 1, both included.
float Value();
/// Either end may come up.
float Range(float min, float max);
/// `max` is left out; equal limits give that number.
int Range(int min, int max);
Vector2 InsideUnitCircle();

}  // namespace Random
