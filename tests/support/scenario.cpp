#include "support/scenario.h"

#include <cmath>

#include "economy/payable.h"
#include "economy/payable_upgrade.h"
#include "realm/dominion.h"

bool Scenario::LightTheCamp() {
  const Ref<PayableUpgrade> campfire = Nearest<PayableUpgrade>(managers()->dominion->campfirePosition);
  if (!campfire) return false;
  SetCoins(10);
  return PayFor(campfire);
}

float Scenario::OpenGround(float from, int direction) const {
  float at = from;
  for (int step = 0; step < 40; ++step, at += float(direction)) {
    const Ref<Payable> other = Nearest<Payable>(at);
    if (!other || std::abs(other->x() - at) > 3.f) break;
  }
  return at;
}
