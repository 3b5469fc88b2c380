#include "world/level/monarch_spawn_point.h"

#include "common/scene/tags.h"
#include "monarch/player.h"

REFLECT(MonarchSpawnPoint, Component) {}

void MonarchSpawnPoint::OnCreate() {
  // The island is built before the realm has taken up its monarchs, so they are found by their tag.
  for (const Ref<Player>& monarch : Scenes::FindComponents<Player>(true)) {
    if (monarch->CompareTag(Tags::Player)) monarch->setX(monarch->playerId == 1 ? x() - 1.f : x());
  }
  Destroy(object());
}
