/*
 * Turns contact with the pike's tip into damage on the host and charges the pikeman a use for each
 * victim that is not a fish.
 */
#include "soldiers/pike_head.h"

#include "engine/physics/collider.h"
#include "net/network_big_boss.h"
#include "soldiers/pikeman.h"
#include "units/damageable.h"

REFLECT(PikeHead, Component) {
  FIELD(hitDamage);
  FIELD(pikeman);
}

void PikeHead::OnEnable() { brokenHack = false; }

void PikeHead::OnTriggerEnter(Ref<Collider> other) {
  if (!isActiveAndEnabled() || brokenHack || !NetworkBigBoss::HasWorldAuth()) return;
  const Ref<Damageable> victim = other->GetComponent<Damageable>();
  if (!victim || victim->isDead || !victim->IsDamagedBy(DamageSource::Pike)) return;

  // Read before the hit, which may do away with the victim.
  const bool isFish = victim->name().find("Fish") != std::string::npos;
  victim->ReceiveDamage(hitDamage, pikeman->object(), DamageSource::Pike);
  // After the last use the tip ignores further contacts until it is enabled again.
  if (!isFish) brokenHack = !pikeman->DecrementPikeUses();
}
