/*
 * Sells barrels for the workshop's catapult and keeps a set of those under way. Pay spawns a
 * barrel and gives it side, target and annex; the barrel reports back through OnBarrelComplete
 * when it is loaded. A new catapult restarts the waiting time and becomes the target of the
 * barrels still in the set.
 */
#include "buildings/siege/payable_workshop_barrel.h"

#include "buildings/siege/payable_workshop.h"
#include "buildings/siege/rollable_oil_barrel.h"
#include "common/scene/pool.h"
#include "net/network_big_boss.h"

REFLECT(PayableWorkshopBarrel, Payable) {
  FIELD(rollableBarrelPrefab);
  FIELD(catapultCounterpart);
  FIELD(side);
}

namespace {

// A new catapult is left alone for this long before barrels can be bought for it.
constexpr float kCatapultSettleSeconds = 10.f;

}  // namespace

void PayableWorkshopBarrel::OnCreate() {
  Payable::OnCreate();
  floatingCoinSpacing *= static_cast<float>(side);
}

bool PayableWorkshopBarrel::CanPay(Ref<Player> player) {
  // A catapult built at 100 seconds opens the sale just after 110.
  return Payable::CanPay(player) && _catapultActive && Time::fixedTime() - _timeCatapultBuilt > kCatapultSettleSeconds;
}

void PayableWorkshopBarrel::Pay() {
  // The barrel is spawned by the machine with world authority alone.
  if (!NetworkBigBoss::HasWorldAuth()) return;
  const Vector3 place{x(), 1.f, 1.f};
  const Ref<SceneObject> grandparent = parent() ? parent()->parent() : nullptr;
  const Ref<RollableOilBarrel> barrel = Pool::Spawn(rollableBarrelPrefab, place, 0.f, grandparent);
  barrel->setPosition(place);
  AddActiveBarrel(barrel);
  barrel->SetSideAndTarget(side, catapultCounterpart ? catapultCounterpart->catapult() : nullptr, this);
  barrel->setLocalScaleX(static_cast<float>(side));
}

void PayableWorkshopBarrel::OnCatapultBuilt() {
  _catapultActive = true;
  _timeCatapultBuilt = Time::fixedTime();
  const Ref<Catapult> catapult = catapultCounterpart ? catapultCounterpart->catapult() : nullptr;
  // A copy is walked, so a change to the set during the loop cannot upset it.
  for (const Ref<RollableOilBarrel>& barrel : std::vector(_activeBarrels.items())) {
    if (barrel) barrel->SetSideAndTarget(side, catapult, this);
  }
}
