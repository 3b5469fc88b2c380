/*
 * Calls down a short series of lightning strikes when the item is used. Triggering takes the
 * position and facing of that moment and passes them to a coroutine, so the series stays centred
 * there even if the monarch walks on. The coroutine starts the cooldown and the sound, and then
 * only the machine with world authority goes on to spawn bolts. Before each bolt it looks for a
 * target afresh, so an enemy marked dead by then is passed over.
 */
#include "powers/items/thor_item.h"

#include "citizens/habits/sounds.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "enemies/enemy.h"
#include "enemies/waves/enemy_manager.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "presentation/weather/lightning_strike.h"
#include "units/damageable.h"

REFLECT(ThorItem, ItemOfPower) {
  FIELD(_lightningStrikePrefab);
  FIELD(_abilitySound);
  FIELD(_abilityRange);
  FIELD(_delayBeforeStrikes);
  FIELD(_secondsBetweenStrikesRange);
  FIELD(_numberOfLightningStrikes);
  FIELD(_lightningStrikeDamageRange);
  FIELD(_lightningStrikeDamage);
}

namespace {

/// Where the bolts come down, in the world.
constexpr float StrikeY = 0.875f;
constexpr float StrikeZ = 0.65f;

}  // namespace

void ThorItem::TriggerItemAbility() {
  ItemOfPower::TriggerItemAbility();
  const float facing = _player && _player->localScale().x < 0.f ? -1.f : 1.f;
  StartTask(StartAbilityCoroutine(x(), facing), "StartAbilityCoroutine");
}

Task ThorItem::StartAbilityCoroutine(float originX, float facing) {
  StartCooldown();
  if (_abilitySound) _abilitySound->Play(Vector3(originX, y(), z()));
  if (!NetworkBigBoss::HasWorldAuth()) co_return;

  co_yield Task::Seconds(_delayBeforeStrikes);
  // Rolled once, so all the gaps within one use are equal.
  const float interval = _secondsBetweenStrikesRange.Random();
  for (int strike = 0; strike < _numberOfLightningStrikes; ++strike) {
    // Facing is 1 or -1: from 10, a roll of 3 lands at 13 facing right and at 7 facing left.
    const float blind = originX + _abilityRange.Random() * facing;
    const Ref<Enemy> target = FindStrikeTarget(originX);
    Strike(target ? target->localPosition().x : blind, target);
    co_yield Task::Seconds(interval);
  }
  OnCooldownStarted();
}

Ref<Enemy> ThorItem::FindStrikeTarget(float originX) const {
  if (!Managers::InstExists() || !Managers::Inst()->enemies) return nullptr;
  Ref<Enemy> target;
  float best = Mathf::MaxValue;
  for (const Ref<Enemy>& enemy : Managers::Inst()->enemies->AllEnemies()) {
    if (!enemy) continue;
    const Ref<Damageable> damageable = enemy->GetComponent<Damageable>();
    if (!damageable || damageable->isDead) continue;
    const float distance = std::abs(enemy->x() - originX);
    // Facing plays no part here. From 10 with a far end of 6, enemies at 5 and 13 are both in
    // reach, and the one at 13 wins with 3 against 5.
    if (distance <= _abilityRange.max && distance < best) {
      target = enemy;
      best = distance;
    }
  }
  return target;
}

void ThorItem::Strike(float x, Ref<Enemy> strikeTarget) const {
  const Ref<LightningStrike> strike = Pool::Spawn(_lightningStrikePrefab, Vector3(x, StrikeY, StrikeZ));
  if (!strike) return;
  strike->DamageRange = _lightningStrikeDamageRange;
  strike->AttackDamage = _lightningStrikeDamage;
  if (strikeTarget) strike->StrikeEnemy = strikeTarget;
}
