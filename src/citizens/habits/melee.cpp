/*
 * Finds what a blow touches and deals knight's damage to it. Strike and Sweep both turn the hit
 * box into a world rectangle and pass it to FindVictims, which filters the colliders. Strike
 * settles everything in one call with its own limits, while a Sweep keeps its area and its past
 * victims between calls.
 */
#include "citizens/habits/melee.h"

#include "common/scene/layers.h"
#include "common/scene/tags.h"
#include "engine/physics/physics.h"
#include "units/damageable.h"

namespace Melee {
namespace {

Rect WorldArea(const SceneMember& attacker, const Rect& hitBox) {
  const Vector2 corner = attacker.TransformPoint(Vector3(hitBox.min(), 0.f));
  const Vector2 opposite = attacker.TransformPoint(Vector3(hitBox.max(), 0.f));
  // A mirrored attacker swaps the corners: at x 10 facing left, a box from 1 to 3 maps to 9 and 7.
  // Sorting them gives a proper rectangle from 7 to 9.
  return Rect::MinMax(glm::min(corner, opposite), glm::max(corner, opposite));
}

std::vector<Ref<Damageable>> FindVictims(const Rect& area, bool includeWildlife, int maxColliders) {
  static const LayerMask enemies = LayerMask::Of(Layers::Enemies);
  static const LayerMask wildlife = LayerMask::Of(Layers::Wildlife);

  std::vector<Ref<Collider>> colliders(maxColliders);
  // The query fills the vector up to its size and returns the number found; the rest is cut off.
  // The limit applies to colliders, so ones without a Damageable use up places too.
  colliders.resize(
      Physics::OverlapArea(area.min(), area.max(), includeWildlife ? enemies | wildlife : enemies, colliders));
  std::vector<Ref<Damageable>> victims;
  for (const Ref<Collider>& collider : colliders) {
    const Ref<Damageable> victim = collider->GetComponent<Damageable>();
    if (victim && victim->IsDamagedBy(DamageSource::Knight)) victims.push_back(victim);
  }
  return victims;
}

}  // namespace

void Strike(Ref<SceneObject> attacker, const Blow& blow) {
  static const int wildlife = LayerMask::NameToLayer(Layers::Wildlife);
  // The scale's sign turns the push around: (3, 2) becomes (-3, 2) for an attacker scaled (-1, 1).
  const Vector2 force = blow.force * Vector2(attacker->localScale());
  int hits = 0;
  for (const Ref<Damageable>& victim :
       FindVictims(WorldArea(*attacker, blow.hitBox), blow.hitsWildlife, blow.maxColliders)) {
    if (hits >= blow.maxHits) return;
    if (!victim || (!blow.hitsPortals && victim->CompareTag(Tags::EnemySpawn))) continue;
    // With maxHits at 1 and the order deer, enemy, deer, the first deer and the enemy are hurt,
    // and the second deer is spared because the limit is then reached.
    if (victim->layer() != wildlife) ++hits;
    victim->ReceiveDamage(blow.damage, attacker, DamageSource::Knight, force);
  }
}

Ref<Damageable> AsTarget(Ref<SceneObject> enemy) {
  const Ref<Damageable> target = enemy ? enemy->GetComponent<Damageable>() : nullptr;
  return target && !target->isDead && target->IsDamagedBy(DamageSource::Knight) ? target : nullptr;
}

bool IsInFight(Ref<Damageable> enemy) { return enemy && enemy->activeInHierarchy() && !enemy->isDead; }

Sweep::Sweep(const SceneMember& attacker, const Rect& hitBox) : _area(WorldArea(attacker, hitBox)) {}

void Sweep::Hit(Ref<SceneObject> attacker, int damage, bool includeWildlife) {
  constexpr int maxColliders = 4;
  for (const Ref<Damageable>& victim : FindVictims(_area, includeWildlife, maxColliders)) {
    // The insertion succeeds only the first time, so calling Hit every frame does not hurt a
    // victim again.
    if (victim && _victims.insert(victim).second) victim->ReceiveDamage(damage, attacker, DamageSource::Knight);
  }
}

}  // namespace Melee
