/*
 * Sets the dominion's stone-building flag when the shrine starts; nothing here clears it.
 */
#include "economy/wilds/mason_shrine.h"

#include "common/scene/managers.h"
#include "realm/dominion.h"

REFLECT(MasonShrine, Component) {}

void MasonShrine::OnStart() { Managers::Inst()->dominion->SetStoneBuildingUnlocked(true); }
