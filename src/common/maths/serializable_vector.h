#pragma once

#include "engine/core/math.h"

/// The form in which save records keep a two-component vector.
struct SerializableVector2 {
  float x = 0.f, y = 0.f;

  SerializableVector2() = default;
  SerializableVector2(float x, float y) : x(x), y(y) {}
  SerializableVector2(Vector2 vector) : x(vector.x), y(vector.y) {}
  operator Vector2() const { return {x, y}; }
};

/// The form in which save records keep a three-component vector.
struct SerializableVector3 {
  float x = 0.f, y = 0.f, z = 0.f;

  SerializableVector3() = default;
  SerializableVector3(float x, float y, float z) : x(x), y(y), z(z) {}
  SerializableVector3(Vector3 vector) : x(vector.x), y(vector.y), z(vector.z) {}
  operator Vector3() const { return {x, y, z}; }
};
