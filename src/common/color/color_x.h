#pragma once

#include "engine/core/color.h"

/// Single channels of colours. None of these changes its argument.
namespace ColorX {

/// From channels of 0 to 255.
constexpr Color RGB(int r, int g, int b, int a = 255) { return Color(r, g, b, a) / 255.f; }
constexpr Color From(Vector3 rgb, float a) { return {rgb.x, rgb.y, rgb.z, a}; }
constexpr Vector3 GetRGB(Color color) { return {color.r, color.g, color.b}; }

constexpr Color RepR(Color color, float r) { return {r, color.g, color.b, color.a}; }
constexpr Color RepG(Color color, float g) { return {color.r, g, color.b, color.a}; }
constexpr Color RepB(Color color, float b) { return {color.r, color.g, b, color.a}; }
constexpr Color RepA(Color color, float a) { return color.WithAlpha(a); }
constexpr Color RepRGB(Color color, Vector3 rgb) { return From(rgb, color.a); }

/// One step along the straight line through all four channels, without passing the target.
inline Color MoveTowards(Color current, Color target, float maxDistanceDelta) {
  const Color way = target - current;
  const float distance = glm::length(Vector4(GetRGB(way), way.a));
  return maxDistanceDelta >= distance || distance == 0.f ? target : current + way / distance * maxDistanceDelta;
}

}  // namespace ColorX
