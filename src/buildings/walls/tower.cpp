/*
 * Keeps the realm's tower roster in step with the enabled towers.
 */
#include "buildings/walls/tower.h"

#include "citizens/habits/bearings.h"
#include "realm/dominion.h"

REFLECT(Tower, Component) { FIELD(level); }

bool Tower::IsNearTheBorder(float x) {
  const Dominion& realm = Bearings::Realm();
  const float distance = std::abs(x - realm.campfirePosition);
  const float border = std::abs(Bearings::WallX(realm.GetBorderSideForPosition(x)) - realm.campfirePosition);
  // With the campfire at 0, the wall at 40 and an occupy distance of 8, posts farther out than 32
  // qualify.
  return distance > border - realm.occupyTowerDistance;
}

void Tower::OnEnable() {
  if (Bearings::HasRealm()) Bearings::Realm().AddTower(this);
}

void Tower::OnDisable() {
  if (Bearings::HasRealm()) Bearings::Realm().DestroyTower(this);
}
