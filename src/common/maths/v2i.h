#pragma once

#include <string>

#include "engine/core/math.h"

/// A cell of a grid. On the ground plane its y stands for the z axis.
struct v2i {
  int x = 0;
  int y = 0;

  constexpr v2i() = default;
  constexpr v2i(int x, int y) : x(x), y(y) {}
  explicit constexpr v2i(Vector2 v) : x(Mathf::ToInt(v.x)), y(Mathf::ToInt(v.y)) {}

  static const v2i zero, one, left, right, up, down;

  constexpr v2i operator+(v2i other) const { return {x + other.x, y + other.y}; }
  constexpr v2i operator-(v2i other) const { return {x - other.x, y - other.y}; }
  constexpr v2i operator-() const { return {-x, -y}; }
  constexpr v2i operator*(int factor) const { return {x * factor, y * factor}; }
  constexpr v2i operator/(int divisor) const { return {x / divisor, y / divisor}; }
  bool operator==(const v2i&) const = default;

  /// Index 0 is x and 1 is y. Any other reads as the largest int, and writing it does nothing.
  int operator[](unsigned index) const { return index == 0 ? x : index == 1 ? y : std::numeric_limits<int>::max(); }
  void Set(unsigned index, int value);

  static constexpr v2i Scale(v2i a, v2i b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr v2i InvScale(v2i a, v2i b) { return {a.x / b.x, a.y / b.y}; }
  static Vector2 InvScaleFloat(v2i a, v2i b) { return Vector2(a.x, a.y) / Vector2(b.x, b.y); }
  static constexpr v2i Min(v2i a, v2i b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
  static constexpr v2i Max(v2i a, v2i b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }

  static constexpr int Dot(v2i a, v2i b) { return a.x * b.x + a.y * b.y; }
  static constexpr int DistanceSqr(v2i a, v2i b) { return Dot(a - b, a - b); }
  static float Distance(v2i a, v2i b) { return (a - b).Magnitude(); }
  static int ManhattanDistance(v2i a, v2i b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }
  /// Diagonal cells count, and so does the cell itself.
  static bool IsNeighbour(v2i a, v2i b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }
  float Magnitude() const { return std::sqrt(float(Dot(*this, *this))); }

  /// Truncates, so only a vector along an axis keeps a direction.
  static v2i Normalize(v2i a);
  v2i SimpleClamped(float newMaxMag) const;
  /// Between a direction on the ground plane and the step to the neighbouring cell that way.
  static v2i DirectionXZ(Vector3 d);
  static Vector3 DirectionXZ(v2i step) { return Mathf::Normalized(Vector3(step.x, 0, step.y)); }

  std::string ToString() const;
  int GetHashCode() const { return 31 * (31 + x) + y; }

  /// Both the hash and the equality of a hashed container.
  struct EQComparer {
    size_t operator()(v2i a) const { return a.GetHashCode(); }
    bool operator()(v2i a, v2i b) const { return a == b; }
  };
  static constexpr EQComparer eqComparer{};
};

inline constexpr v2i v2i::zero{0, 0}, v2i::one{1, 1}, v2i::left{-1, 0}, v2i::right{1, 0}, v2i::up{0, 1},
    v2i::down{0, -1};
