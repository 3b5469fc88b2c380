/*
 * Fills a ring of 55 numbers from the seed, then draws by subtracting from one entry the one 21
 * places ahead and writing the result back. The public draws all share this ring, so the order of
 * calls shapes an island as much as the seed does.
 */
#include "world/counted_random.h"

#include <limits>
#include <stdexcept>

#include "engine/core/format.h"

namespace {

constexpr int Modulus = std::numeric_limits<int>::max();
constexpr int SeedBase = 161803398;
constexpr int Length = 55;

// The difference as 32-bit arithmetic gives it, brought back into the generator's range.
int Subtract(int a, int b) {
  const auto difference = int(uint32_t(a) - uint32_t(b));
  return difference < 0 ? difference + Modulus : difference;
}

}  // namespace

CountedRandom::CountedRandom(int seed) : _seed(seed) {
  // The sign is dropped, so 5 and -5 give one sequence. The smallest int has no positive
  // counterpart, hence its replacement.
  int previous = SeedBase - (seed == std::numeric_limits<int>::min() ? Modulus : std::abs(seed));
  int current = 1;
  _state[Length] = previous;
  for (int i = 1; i < Length; ++i) {
    _state[21 * i % Length] = current;
    previous = std::exchange(current, Subtract(previous, current));
  }
  for (int round = 0; round < 4; ++round) {
    for (int i = 1; i <= Length; ++i) _state[i] = Subtract(_state[i], _state[1 + (i + 30) % Length]);
  }
}

int CountedRandom::Sample() {
  _next = _next % Length + 1;
  _nextPartner = _nextPartner % Length + 1;
  // The cap keeps UnitSample below 1, so that a draw cannot reach its upper bound.
  return _state[_next] = std::min(Subtract(_state[_next], _state[_nextPartner]), Modulus - 1);
}

double CountedRandom::UnitSample() { return Sample() * (1.0 / Modulus); }

int CountedRandom::Next() {
  ++_count;
  return Sample();
}

int CountedRandom::Next(int min, int max) {
  if (min > max) throw std::invalid_argument(Format("The range {0} to {1} is empty", min, max));
  ++_count;
  const int64_t range = int64_t{max} - min;
  // For 3 to 7 the range is 4, and a unit sample of 0.5 gives 2 + 3 = 5. Equal bounds return `min`
  // but still use up a draw.
  if (range <= Modulus) return int(UnitSample() * double(range)) + min;

  // One sample has too few bits for such a range; a second gives the sign.
  const int magnitude = Sample();
  const double signedSample = Sample() % 2 == 0 ? -magnitude : magnitude;
  return int(int64_t((signedSample + (Modulus - 1)) / (2.0 * Modulus - 1.0) * double(range)) + min);
}

float CountedRandom::RandomFloat(float min, float max) {
  ++_count;
  return float((double(max) - double(min)) * UnitSample() + double(min));
}

std::string CountedRandom::ToString() const { return Format("Seed: {0} Rand count {1}", _seed, _count); }
