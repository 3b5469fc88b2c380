#include "debug/tough_spawners.h"

#include "common/scene/managers.h"
#include "debug/i_debug_tools.h"
#include "enemies/units/boss.h"
#include "enemies/units/troll.h"
#include "net/network_big_boss.h"
#include "realm/holder.h"

REFLECT(SwapToToughTroll, Component) {}

REFLECT(SwapToToughBoss, Component) {
  FIELD(bossPrefab);
  FIELD(startingLevel);
}

namespace {

// Only the world's authority calls up the enemy: a partner's spawner is mirrored on the host, whose own spawner brings
// the enemy and toughens it, and the pool shows it to the partner.
template <class Enemy>
Ref<Enemy> Spawn(Ref<SceneObject> prefab) {
  if (!NetworkBigBoss::HasWorldAuth()) return nullptr;
  const Ref<IDebugTools> tools = IDebugTools::Inst();
  const Ref<SceneObject> spawned = tools ? tools->SpawnPrefab(prefab, 0.f, Vector3(0.f), false, -1) : nullptr;
  return spawned ? spawned->GetComponent<Enemy>() : nullptr;
}

}  // namespace

void SwapToToughTroll::OnCreate() {
  if (const Ref<Troll> troll = Spawn<Troll>(Managers::Inst()->holder->trollPrefab)) troll->MakeToughTroll();
}

void SwapToToughBoss::OnCreate() {
  if (const Ref<Boss> boss = Spawn<Boss>(bossPrefab)) boss->SetStartingLevel(startingLevel);
}
