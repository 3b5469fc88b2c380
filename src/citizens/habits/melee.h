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
  Vector2 force;          ///< For an attacker who faces right.
};

void Strike(Ref<SceneObject> attacker, const Blow& blow);

/// A blow that lasts several frames. It stays where it began, and hurts each victim once.
class Sweep {
 public:
  Sweep(const SceneMember& attacker, const Rect& hitBox);
  void Hit(Ref<SceneObject> attacker, int damage, bool includeWildlife);

 private:
  Rect _area;
  std::unordered_set<Ref<Damageable>> _victims;
};

/// The enemy's Damageable when it is alive and a blow can hurt it; else none.
Ref<Damageable> AsTarget(Ref<SceneObject> enemy);
/// Whether an enemy that was picked earlier is still alive and about.
bool IsInFight(Ref<Damageable> enemy);

}  // namespace Melee
