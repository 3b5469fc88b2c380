/*
 * Answers the hill's spawn clip by asking the assault on its own side to spawn the blueprint; with
 * no assault registered there, nothing happens.
 */
#include "enemies/portals/cave_boss_hill.h"

#include "common/scene/managers.h"
#include "enemies/portals/cliff_portal_state.h"
#include "net/network_big_boss.h"
#include "world/cave/cave_helper.h"

REFLECT(CaveBossHill, Component) {
  FIELD(blueprint);
  METHOD(OnAnimSpawn);
}

void CaveBossHill::OnAnimSpawn() {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  if (const Ref<CliffPortalState> assault = Managers::Inst()->caveHelper->GetData(*this).state) {
    assault->SpawnEnemy(blueprint);
  }
}
