/*
 * Turns a spawn order into a living enemy: the manager's template for the kind is spawned from the
 * pool, counted, stamped with its wave, then adjusted by kind.
 */
#include "enemies/waves/enemy_blueprint.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "enemies/units/boss.h"
#include "enemies/units/troll.h"
#include "enemies/waves/enemy_manager.h"
#include "units/damageable.h"

REFLECT(EnemyBlueprint) {
  FIELD(type);
  FIELD(trollRetreatAtDawn);
  FIELD(waveID);
  FIELD(waveType);
}

namespace {

constexpr int KillerBossHitPoints = 5000;
constexpr int GauntletBossLevel = 2;

}  // namespace

Ref<Enemy> EnemyBlueprint::Instantiate(Vector3 position, Ref<SceneObject> parent) const {
  const Ref<EnemyManager> enemies = Managers::Inst()->enemies;
  const Ref<Enemy> prefab = enemies->GetPrefab(type);
  if (!prefab) return nullptr;

  // The pool gets the position in the parent's space when there is a parent.
  const Ref<Enemy> enemy =
      Pool::Spawn(prefab, parent ? parent->InverseTransformPoint(position) : position, 0.f, parent);
  // Counted after the template check, so a kind without one leaves the tally alone.
  ++enemies->spawnedToday.at(size_t(type));
  enemy->waveID = waveID;
  enemy->waveType = waveType;

  if (type == EnemyType::KillerBoss) enemy->GetComponent<Damageable>()->setHitPoints(KillerBossHitPoints);
  if (type == EnemyType::GauntletBoss) enemy.As<Boss>()->SetStartingLevel(GauntletBossLevel);
  // Bosses and squids skip this.
  if (const Ref<Troll> troll = enemy.As<Troll>()) {
    if (type == EnemyType::ToughTroll) troll->MakeToughTroll();
    troll->retreatAtDawn = trollRetreatAtDawn;
  }
  return enemy;
}
