/*
 * Makes a ridden steed rear when its monarch enters the trigger, and registers two trigger
 * components.
 */
#include "monarch/trigger_rearing.h"

#include "engine/physics/collider.h"
#include "monarch/player.h"
#include "units/damageable.h"

REFLECT(TriggerRearing, Component) {}
REFLECT(TriggerCrownInWater, Component) {}

void TriggerRearing::OnTriggerEnter(Ref<Collider> other) {
  const Ref<Player> player = other->GetComponentInParent<Player>();
  const Ref<Damageable> damageable = GetComponent<Damageable>();
  // An object without a Damageable counts as alive; a dead one no longer causes rearing.
  if (player && player->steed() && !player->IsTransformed() && !(damageable && damageable->isDead)) player->Rear(false);
}
