#pragma once

#include "engine/core/color.h"

/// The form in which save records keep a colour.
struct SerializableColor {
  float r = 0.f, g = 0.f, b = 0.f, a = 0.f;

  SerializableColor() = default;
  SerializableColor(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) {}
  SerializableColor(Color color) : r(color.r), g(color.g), b(color.b), a(color.a) {}
  operator Color() const { return {r, g, b, a}; }
};
