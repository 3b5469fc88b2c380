/*
 * Keeps a fish listed with the realm for as long as it is enabled, and swaps it for a coin once a
 * fisher completes the catch.
 */
#include "citizens/fish.h"

#include "citizens/fisher.h"
#include "citizens/habits/bearings.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "units/droppables/coin.h"

REFLECT(Fish, Fishable) {}

namespace {

constexpr Vector2 kCoinToss{0.5f, 2.f};  // The most to either side, and upwards.

}  // namespace

void Fish::OnEnable() { Bearings::Realm().AddFishing(this); }

void Fish::OnDisable() {
  if (Bearings::HasRealm()) Bearings::Realm().RemoveFishing(this);
}

bool Fish::OnJobFinish(Ref<Fisher> fisher) {
  // Only the peer with world authority goes on, so one catch yields one coin; elsewhere the fish
  // stays and the result is false.
  if (!NetworkBigBoss::HasWorldAuth()) return false;
  const Ref<SceneObject> hand = fisher->fishSpawnOffset;
  const Ref<Coin> coin = Pool::Spawn(Managers::Inst()->holder->coinPrefab, hand->position());
  const Vector2 force(Random::Range(-kCoinToss.x, kCoinToss.x), kCoinToss.y);
  coin->Drop(fisher->object(), force, hand->localPosition(), PickUpPolicy::Nobody);
  // The fish goes last, after the coin has been dropped.
  Pool::DespawnOrDestroy(object());
  return true;
}
