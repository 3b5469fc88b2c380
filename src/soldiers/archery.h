#pragma once

#include "engine/engine.h"

class Arrow;

/// Aiming and loosing arrows, for the realm's archers and the summoned ones alike.
namespace Archery {

struct Bow {
  Ref<Arrow> arrowPrefab;
  float maxForce = 0.f;  ///< The arrow's speed.
  float maxError = 0.f;  ///< The share by which an ordinary shot's speed may be off.
  float maxLead = 0.f;   ///< The most that is aimed ahead of a moving target.
  float dropInWaterProbability = 0.f;
};

/// The launch velocity that hits the target: the flat arc, or the high one when a wall is in the way.
Vector2 BestShot(const Bow& bow, Ref<SceneObject> target, Vector2 arrowPosition);

/// Shoots an arrow, which goes under `parent`, from in front of the shooter. Answers its velocity.
Vector2 Loose(const Bow& bow, Ref<SceneObject> shooter, Ref<SceneObject> target, int direction, bool perfectShot,
              Ref<SceneObject> parent);

/// Sets a spawned arrow flying, on both peers.
void Launch(Ref<Arrow> arrow, Ref<SceneObject> shooter, Vector2 impulse, bool perfectShot);

/// Whether something that was picked as a target is still there to be shot at.
bool IsStanding(Ref<SceneObject> target);

}  // namespace Archery
