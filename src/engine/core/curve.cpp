/*
 * Evaluates curves and gradients by a binary search for the first key later than the given time,
 * which is then blended with the key before it. Both need their keys sorted by time: AddKey keeps
 * that order, but code that fills the vectors directly must see to it itself. Outside its keys a
 * curve wraps the time or extends the end slope, while a gradient holds its end colour.
 */
#include "engine/core/curve.h"

namespace {

template <class Key>
auto FirstKeyAfter(const std::vector<Key>& keys, float time) {
  // A key at exactly `time` counts as passed, so AddKey puts a new key behind its equals, and
  // evaluation there takes the last of them.
  return std::ranges::upper_bound(keys, time, {}, &Key::time);
}

float Along(const Curve::Key& from, const Curve::Key& to, float time) {
  // Two keys at one time have no slope, and dividing by their distance would give infinity or NaN.
  if (from.time == to.time) return to.value;
  return Mathf::LerpUnclamped(from.value, to.value, (time - from.time) / (to.time - from.time));
}

float Hermite(const Curve::Key& from, const Curve::Key& to, float time) {
  const float span = to.time - from.time;
  const float t = (time - from.time) / span;
  const float u = 1.f - t;
  // Tangents are slopes per unit of time, hence the factor span. With span 2, t = 0.5, outTangent
  // 1 and inTangent 0 the tangents add 2 * 0.5 * 0.5 * 0.5 = 0.25.
  return Mathf::SmoothStep(from.value, to.value, t) + span * t * u * (u * from.outTangent - t * to.inTangent);
}

}  // namespace

void Curve::AddKey(Key key) { keys.insert(FirstKeyAfter(keys, key.time), key); }

float Curve::Evaluate(float time) const {
  if (keys.empty()) return 0.f;
  const float start = keys.front().time;
  const float length = keys.back().time - start;
  // Catches a single key and keys that all share one time. Below this, length is positive and
  // there are at least two keys, which Extend relies on.
  if (length <= 0.f) return keys.back().value;

  const bool before = time < start;
  if (before || time > keys.back().time) {
    switch (before ? preWrap : postWrap) {
      case Wrap::Clamp: break;
      case Wrap::Loop: time = start + Mathf::Repeat(time - start, length); break;
      case Wrap::PingPong: time = start + Mathf::PingPong(time - start, length); break;
      case Wrap::Extend: return before ? Along(keys[0], keys[1], time) : Along(keys.end()[-2], keys.back(), time);
    }
  }

  const auto next = FirstKeyAfter(keys, time);
  // Reached when Clamp leaves the time before the first key.
  if (next == keys.begin()) return next->value;
  if (next == keys.end() || shape == Shape::Step) return next[-1].value;
  return shape == Shape::Smooth ? Hermite(next[-1], *next, time) : Along(next[-1], *next, time);
}

Color Gradient::Evaluate(float time) const {
  if (keys.empty()) return Color::white;
  const auto next = FirstKeyAfter(keys, time);
  if (next == keys.begin()) return next->color;
  if (next == keys.end()) return keys.back().color;
  return Color::Lerp(next[-1].color, next->color, Mathf::InverseLerp(next[-1].time, next->time, time));
}
