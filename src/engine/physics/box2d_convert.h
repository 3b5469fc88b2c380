/*
 * Converts vectors, singly or in fixed-size arrays, between the engine's type and Box2D's, copying
 * x and y as they are, without scaling units.
 */
#pragma once

#include <box2d/b2_math.h>

#include <algorithm>
#include <array>

#include "engine/core/math.h"

inline b2Vec2 ToBox2D(Vector2 vector) { return {vector.x, vector.y}; }
inline Vector2 FromBox2D(b2Vec2 vector) { return {vector.x, vector.y}; }

template <size_t Count>
std::array<b2Vec2, Count> ToBox2D(const std::array<Vector2, Count>& points) {
  std::array<b2Vec2, Count> converted;
  std::ranges::transform(points, converted.begin(), [](Vector2 point) { return ToBox2D(point); });
  return converted;
}
