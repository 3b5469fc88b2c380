#pragma once

#include <string>

#include "engine/core/color.h"

/// A colour as hue, saturation, brightness and alpha, each from 0 to 1, for blending along the colour wheel.
struct ColorHSB {
  float h = 0.f, s = 0.f, b = 0.f, a = 0.f;

  ColorHSB() = default;
  ColorHSB(float h, float s, float b, float a = 1.f) : h(h), s(s), b(b), a(a) {}
  explicit ColorHSB(Color color) : ColorHSB(FromColor(color)) {}

  static ColorHSB FromColor(Color color);
  /// The hue does not wrap: one above 1 gives black.
  Color ToColor() const;
  /// The hue takes the shorter way round. Black and grey have no hue of their own and borrow the other end's.
  static ColorHSB Lerp(const ColorHSB& from, const ColorHSB& to, float t);

  std::string ToString() const;
};
