#include "world/level/monarch_spawn_point.h"

#include "common/scene/managers.h"
#include "monarch/player.h"
#include "realm/dominion.h"

REFLECT(MonarchSpawnPoint, Component) {}

void MonarchSpawnPoint::OnCreate() {
  const Dominion& realm = *Managers::Inst()->dominion;
  if (realm.playerOne) realm.playerOne->setX(x());
  if (realm.playerTwo) realm.playerTwo->setX(x() - 1.f);
  Destroy(object());
}
