/*
 * Ties an ability to whoever rides the steed: a mode change unsubscribes from the old rider and
 * ends the ability while `rider` still names them, then listens to a new local one.
 */
#include "monarch/steeds/abilities/steed_ability.h"

#include "monarch/player.h"
#include "monarch/steeds/steed.h"

REFLECT(SteedAbility, Component) { FIELD(abilityCoolDown); }
REFLECT(RiderDrivenAbility, SteedAbility) {}

void SteedAbility::OnCreate() { steed = GetComponent<Steed>(); }

void RiderDrivenAbility::OnSetSteedMode(SteedMode) {
  if (rider && rider != steed->rider) {
    rider->OnActionStateChanged.Unsubscribe(this, &RiderDrivenAbility::OnRiderActionStateChanged);
    Deactivate();
  }
  rider = steed->rider;
  if (steed->HasLocalRider())
    rider->OnActionStateChanged.Subscribe(this, &RiderDrivenAbility::OnRiderActionStateChanged);
}
