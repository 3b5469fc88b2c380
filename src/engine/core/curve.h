#pragma once

#include <vector>

#include "engine/core/color.h"

/// A value that changes along a time axis. In content: `{keys: [[0, 1], [5, 3]], postWrap: Loop}`, or one number.
struct Curve {
  enum class Wrap { Clamp, Loop, PingPong, Extend };  // Extend carries the outermost slope on
  enum class Shape { Linear, Smooth, Step };          // Smooth follows the keys' tangents

  struct Key {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;
  };

  std::vector<Key> keys;  ///< In order of time.
  Shape shape = Shape::Linear;
  Wrap preWrap = Wrap::Clamp;
  Wrap postWrap = Wrap::Clamp;

  static Curve Constant(float value) { return {{{0.f, value}}}; }
  static Curve Linear(float time0, float value0, float time1, float value1) {
    return {{{time0, value0}, {time1, value1}}};
  }
  static Curve EaseInOut(float time0, float value0, float time1, float value1) {
    return {{{time0, value0}, {time1, value1}}, Shape::Smooth};
  }

  void AddKey(Key key);
  /// A curve without keys is 0 everywhere.
  float Evaluate(float time) const;
};

/// A colour that changes along 0..1. In content: `{keys: [[0, "#102040"], [1, "#ffd080"]]}`, or one colour.
struct Gradient {
  struct Key {
    float time = 0.f;
    Color color;
  };

  std::vector<Key> keys;  ///< In order of time.

  /// A gradient without keys is white.
  Color Evaluate(float time) const;
};
