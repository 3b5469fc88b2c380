/*
 * Takes a cluster of berries through its cycle: grown, marked, picked, bare and grown again.
 * PayableBush marks it, which puts it on the dominion's forage list; each finished job lowers
 * berryHP, and the last one clears the berries and starts the coins. OnUpdate then waits out the
 * regrowth. World authority drives these steps, and the other peer follows through
 * UpdateBerriesState.
 */
#include "economy/wilds/forageable_bush.h"

#include "citizens/farmer.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "economy/wilds/payable_bush.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "routine/routine.h"
#include "units/droppables/coin.h"
#include "world/world.h"

REFLECT(ForageableBushData) {
  FIELD(hp);
  FIELD(marked);
  FIELD(berriesHarvested);
}

REFLECT(ForageableBush, Forageable) {
  FIELD(coinYield);
  FIELD(hpRange);
  FIELD(coinDropForce);
  FIELD(coinDropOffset);
  FIELD(sparklesPrefab);
  FIELD(berryRespawnInterval);
}

ROUTINE(ForageableBush::SpawnCoins);

namespace {

constexpr Vector3 SparklesPlace{0.f, -0.1f, -0.001f};
constexpr float CoinInterval = 0.2f;

}  // namespace

void ForageableBush::OnCreate() {
  Forageable::OnCreate();
  parentBushRef = GetComponentInParent<PayableBush>();
  // Drawn once for the object, so each later regrowth waits equally long.
  _respawnTime = Random::Range(berryRespawnInterval.min, berryRespawnInterval.max);
}

void ForageableBush::OnStart() {
  if (!sparklesPrefab) return;
  _sparkles = Instantiate(sparklesPrefab, object());
  _sparkles->setLocalPosition(SparklesPlace);
  // UpdateSparkles does nothing until the particles exist, so a cluster marked earlier gets its
  // sparkles here.
  _sparkles->emitting = JobAvailable();
}

void ForageableBush::OnEnable() {
  Forageable::OnEnable();
  // Growing would overwrite the loaded hit points and mark. It also clears the mark, so the next
  // line acts only for a cluster set up from a save.
  if (!setupBySaveData) GrowBerries();
  if (forageMarked) MarkForForaging();
}

void ForageableBush::OnDisable() {
  Forageable::OnDisable();
  if (const Ref<Managers> managers = Managers::Inst()) managers->dominion->RemoveForage(this);
  // A bush that comes back from its pool starts afresh.
  setupBySaveData = false;
}

void ForageableBush::OnUpdate() {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  if (berriesHarvested && Time::time() - timeBerriesHarvested > _respawnTime) ResetBerries();
}

void ForageableBush::GrowBerries() {
  ShowBerries(true);
  forageMarked = false;
  berriesHarvested = false;
  berryHP = hpRange.Random();
}

void ForageableBush::ShowBerries(bool shown) {
  if (const Ref<SpriteRenderer> berries = GetComponent<SpriteRenderer>()) berries->setEnabled(shown);
}

void ForageableBush::UpdateSparkles() {
  // This only ever switches the sparkles on; ClearBerries switches them off.
  if (_sparkles && !_sparkles->emitting) _sparkles->emitting = JobAvailable();
}

void ForageableBush::MarkForForaging() {
  forageMarked = true;
  Managers::Inst()->dominion->AddForage(this);
  UpdateSparkles();
}

bool ForageableBush::OnJobFinish(Ref<Farmer>) {
  if (!NetworkBigBoss::HasWorldAuth()) return false;
  // With 3 hit points, the third visit finds 1 and ends the harvest. A farmer who finishes later
  // finds 0 or less, so the coins are not dropped twice.
  const bool wasLast = berryHP == 1;
  --berryHP;
  if (wasLast && !berriesHarvested) {
    ClearBerries();
    // The skein is made at the first harvest and started again for later ones.
    if (!_spawnCoins) _spawnCoins = Skein::Create<&ForageableBush::SpawnCoins>(this);
    _spawnCoins->Start();
    Managers::Inst()->dominion->RemoveForage(this);
  }
  return true;
}

void ForageableBush::ClearBerries() {
  berriesHarvested = true;
  ShowBerries(false);
  forageMarked = false;
  if (_sparkles && _sparkles->emitting) _sparkles->emitting = false;
  timeBerriesHarvested = Time::time();
  // Only world authority sends, so a peer that clears its berries on receiving this does not send
  // it back.
  if (NetworkBigBoss::HasWorldAuth() && NetworkBigBoss::HasClientCaughtUp() && parentBushRef)
    parentBushRef->SendBerryStatus(this, false);
}

void ForageableBush::ResetBerries() {
  GrowBerries();
  // One regrown cluster is enough to make the whole bush payable again.
  if (parentBushRef) parentBushRef->ResetPayStatus();
  if (NetworkBigBoss::HasWorldAuth() && NetworkBigBoss::HasClientCaughtUp() && parentBushRef)
    parentBushRef->SendBerryStatus(this, true);
}

void ForageableBush::UpdateBerriesState(bool status) {
  if (status) {
    ResetBerries();
  } else {
    ClearBerries();
  }
}

Routine::Steps ForageableBush::SpawnCoins() {
  const int count = coinYield.Random();
  // A draw of 3 runs i from 0 to 3 and drops four coins, 0.2 s apart.
  for (int i = 0; i <= count; ++i) {
    const Managers& managers = *Managers::Inst();
    const Ref<Coin> coin =
        Pool::Spawn(managers.holder->coinPrefab, position() + coinDropOffset, 0.f, managers.world->gameLayer);
    const Vector2 force{Random::Range(-coinDropForce.x, coinDropForce.x), coinDropForce.y};
    coin->Drop(object(), force, {coinDropOffset.x, coinDropOffset.y}, PickUpPolicy::Nobody);
    co_yield Wait::For().Seconds(CoinInterval);
  }
}

void ForageableBush::ApplyData(const ForageableBushData& data) {
  berryHP = data.hp;
  berriesHarvested = data.berriesHarvested;
  // The record holds no harvest time, so a bare cluster waits its full regrowth time again after
  // loading.
  timeBerriesHarvested = Time::time();
  // A picked cluster stays hidden and its saved mark is ignored, as there is no work left on it.
  if (berryHP < 1) {
    ShowBerries(false);
  } else {
    forageMarked = data.marked;
    if (forageMarked) MarkForForaging();
  }
  // Tells a later OnEnable to keep these values.
  setupBySaveData = true;
}
