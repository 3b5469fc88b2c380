/*
 * Enters the campfire in the realm's list while it is enabled and takes it out again, unless the
 * realm has already gone.
 */
#include "buildings/castle/campfire.h"

#include "citizens/habits/bearings.h"
#include "realm/dominion.h"

REFLECT(Campfire, Component) {}

void Campfire::OnEnable() { Bearings::Realm().AddCampfire(this); }

void Campfire::OnDisable() {
  if (Bearings::HasRealm()) Bearings::Realm().RemoveCampfire(this);
}
