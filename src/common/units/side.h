#pragma once

#include "engine/engine.h"

/// The two directions along the island.
enum class Side { Left = -1, Right = 1 };

inline constexpr std::array<Side, 2> BothSides{Side::Left, Side::Right};

/// -1 or 1.
constexpr float Sign(Side side) { return side == Side::Left ? -1.f : 1.f; }
constexpr Side Opposite(Side side) { return side == Side::Left ? Side::Right : Side::Left; }
/// The side that an offset points to. Zero counts as right.
constexpr Side SideOf(float offset) { return offset < 0.f ? Side::Left : Side::Right; }

/// One value for each side. Iterating gives the left one, then the right.
template <class T>
struct Sided {
  T left{};
  T right{};

  T& operator[](Side side) { return side == Side::Left ? left : right; }
  const T& operator[](Side side) const { return side == Side::Left ? left : right; }

  template <class Pair>
  struct Iterator {
    Pair* pair;
    int index;

    auto& operator*() const { return index == 0 ? pair->left : pair->right; }
    void operator++() { ++index; }
    bool operator==(const Iterator&) const = default;
  };
  Iterator<Sided> begin() { return {this, 0}; }
  Iterator<Sided> end() { return {this, 2}; }
  Iterator<const Sided> begin() const { return {this, 0}; }
  Iterator<const Sided> end() const { return {this, 2}; }

  REFLECT_INLINE(Sided) {
    FIELD(left);
    FIELD(right);
  }
};
