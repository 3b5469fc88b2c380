/*
 * Tells the realm when an ambush place comes and goes, and tells its hider when it is disabled.
 */
#include "soldiers/hiding_spot.h"

#include "citizens/habits/bearings.h"
#include "realm/dominion.h"

REFLECT(HidingSpot, Component) {}

void HidingSpot::OnStart() { Bearings::Realm().RegisterHidingSpot(this); }

void HidingSpot::OnDisable() {
  if (!Bearings::HasRealm()) return;
  Bearings::Realm().UnregisterHidingSpot(this);
  if (_hider) _hider->OnHidingSpotDisable(this);
}
