#include "support/scenario.h"

#include "economy/payable_upgrade.h"
#include "realm/dominion.h"

bool Scenario::LightTheCamp() {
  const Ref<PayableUpgrade> campfire = Nearest<PayableUpgrade>(managers()->dominion->campfirePosition);
  if (!campfire) return false;
  SetCoins(10);
  return PayFor(campfire);
}
