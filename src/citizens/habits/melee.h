#pragma once

#include "engine/engine.h"

class Damageable;

/// Blows struck by hand, which all count as a knight's.
namespace Melee {

struct Blow {
  Rect hitBox;  ///< In the attacker's own space, so it turns with him.
  int damage = 1;
  /// How many enemies it can hurt. Wildlife that it meets on the way does not count.
  int maxHits = std::numeric_limits<int>::max();
  bool hitsWildlife = true;
  bool hitsPortals = true;
  int maxColliders = 40;  ///< How many it looks at.
  std::optional<Vector2> force;
};

void Strike(Ref<SceneObject> attacker, const Blow& blow);

/// The victims of a blow that lasts several frames stay where they were first looked for.
Rect WorldArea(const SceneMember& attacker, const Rect& hitBox);
std::vector<Ref<Damageable>> FindVictims(const Rect& area, bool includeWildlife, int maxColliders);

/// The enemy's Damageable when it is alive and a blow can hurt it; else none.
Ref<Damageable> AsTarget(Ref<SceneObject> enemy);

}  // namespace Melee
