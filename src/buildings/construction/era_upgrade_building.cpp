/*
 * Hands the building's techAge to the realm as its minimum when the component starts.
 */
#include "buildings/construction/era_upgrade_building.h"

#include "citizens/habits/bearings.h"
#include "realm/dominion.h"
#include "realm/technology_age.h"

REFLECT(EraUpgradeBuilding, Component) { FIELD(techAge); }

void EraUpgradeBuilding::OnStart() { Bearings::Realm().SetMinimumTechAge(techAge); }
