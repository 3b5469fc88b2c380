#include "engine/core/time.h"

#include "engine/core/math.h"

namespace {

// After a stall the game slows down rather than trying to catch up with ever more physics steps.
constexpr float longestFrame = 0.25f;
constexpr float greatestTimeScale = 100.f;
// Keeps rounding from making a frame of exactly one step take none, and the next two.
constexpr double stepTolerance = 1e-6;

}  // namespace

void Time::setFixedDeltaTime(float seconds) {
  if (seconds > 0.f) _fixedDeltaTime = seconds;
}

float Time::fixedStepFraction() { return Mathf::Clamp01(static_cast<float>(_time - _fixedTime) / _fixedDeltaTime); }

void Time::setTimeScale(float scale) { _timeScale = scale > 0.f ? std::min(scale, greatestTimeScale) : 0.f; }

void Time::BeginFrame(float realSeconds) {
  ++_frameCount;
  _realDeltaTime = realSeconds;
  _deltaTime = std::min(realSeconds, longestFrame) * _timeScale;
  _realTime += static_cast<double>(_realDeltaTime);
  _time += static_cast<double>(_deltaTime);
}

bool Time::NextFixedStep() {
  const double next = _fixedTime + static_cast<double>(_fixedDeltaTime);
  _inFixedStep = next <= _time + stepTolerance;
  if (_inFixedStep) _fixedTime = next;
  return _inFixedStep;
}
