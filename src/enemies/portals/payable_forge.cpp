#include "enemies/portals/payable_forge.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "enemies/portals/bomb.h"
#include "engine/animation/animator.h"
#include "net/network_big_boss.h"
#include "units/droppables/droppable_tool.h"
#include "world/cave/cave_helper.h"
#include "world/world.h"

REFLECT(PayableForge, Payable) {
  FIELD(side);
  FIELD(bombPrefab);
  FIELD(armorPrefab);
}

namespace {
constexpr float BesideForge = 1.2f;
}

bool PayableForge::CanPay(Ref<Player> player) {
  if (!Payable::CanPay(player)) return false;
  if (side == Side::Left) return true;
  if (!Managers::Inst()) return false;
  // As at the bomb shop: a bomb bought while an assault that lost its own winds down would start a new one with the
  // monarch still in the cave, and be cleared away as idle once that assault ends.
  const SidedCaveData& cave = Managers::Inst()->caveHelper->GetAnyGoodData();
  return cave.CanBuildbomb() && cave.CurrentState() == CaveState::None;
}

void PayableForge::Pay() {
  const Ref<Managers> managers = Managers::Inst();
  if (const Ref<Animator> animator = GetComponentInParent<Animator>()) animator->SetTrigger("OnBuy");
  if (side == Side::Right) {
    Bomb::Build(bombPrefab, this, side, managers->caveHelper->GetAnyGoodData().thisSide);
  } else if (NetworkBigBoss::HasWorldAuth()) {
    const Ref<SceneObject> stand = parent();
    Pool::Spawn(armorPrefab, {x() + Sign(side) * BesideForge, 1.f, z()}, 0.f, stand ? stand->parent() : nullptr);
  }
}
