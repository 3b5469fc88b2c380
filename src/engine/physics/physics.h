#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/scene/layer_mask.h"

/// Settings/Physics: the world's gravity and which layers meet which. Layers that no row pairs pass through each other
/// unnoticed.
class PhysicsSettings : public Asset {
 public:
  struct Row {
    std::string layer;
    std::vector<std::string> meets;
  };

  static constexpr Vector2 DefaultGravity{0.f, -9.81f};

  Vector2 gravity = DefaultGravity;
  std::vector<Row> matrix;
};

/// The physical world. Each fixed step moves every body and then reports the contacts that began, lasted and ended, so
/// their handlers may change anything.
///
/// Queries see triggers as well as solid colliders, as they are at the moment of asking, and report them in an order
/// that depends only on the history of the run. They allocate nothing.
namespace Physics {

struct Hit {
  Ref<Collider> collider;
  Vector2 point;
  float fraction;
};

Vector2 gravity();

/// The real time that Box2D has taken in all steps so far.
double SolverSeconds();

/// Each fills `results` from its start until it is full, and returns how many it found.
int OverlapPoint(Vector2 point, LayerMask layers, std::span<Ref<Collider>> results);
int OverlapArea(Vector2 corner, Vector2 oppositeCorner, LayerMask layers, std::span<Ref<Collider>> results);
int OverlapCircle(Vector2 center, float radius, LayerMask layers, std::span<Ref<Collider>> results);

/// The first collider found, if any.
Ref<Collider> OverlapPoint(Vector2 point, LayerMask layers);
Ref<Collider> OverlapArea(Vector2 corner, Vector2 oppositeCorner, LayerMask layers);
Ref<Collider> OverlapCircle(Vector2 center, float radius, LayerMask layers);

/// The collider that the segment meets first.
std::optional<Hit> Linecast(Vector2 from, Vector2 to, LayerMask layers);

}  // namespace Physics
