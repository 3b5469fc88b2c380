#pragma once

#include "engine/physics/collider.h"

/// Two solid colliders pressing against each other, as one of them sees it.
struct Collision {
  Ref<Collider> collider;     ///< The other one.
  Ref<SceneObject> object;    ///< The other collider's object.
  Ref<Collider> ownCollider;  ///< The one that the listening component belongs to.
  Vector2 point{0.f, 0.f};    ///< Where they touch, in the world.
  Vector2 normal{0.f, 0.f};   ///< Away from the other collider.
};
