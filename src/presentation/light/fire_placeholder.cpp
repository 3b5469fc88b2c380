/*
 * Turns a placeholder into a real fire. SwapNow copies the prefab that the virtual FireTemplate
 * picks, hands it the placeholder's settings and destroys the placeholder's object. OnStart does
 * this unasked, but a caller that needs the fire sooner can call SwapNow itself and keep the
 * result.
 */
#include "presentation/light/fire_placeholder.h"

#include "common/scene/managers.h"
#include "flow/game.h"
#include "presentation/light/fire.h"
#include "realm/holder.h"
#include "world/biome/biome_holder.h"

REFLECT(FirePlaceholder, Component) {
  FIELD(size);
  FIELD(disableOnBamboo);
  FIELD(burnsAtNightOnly);
  FIELD(autoStart);
  FIELD(forceRealLight);
  FIELD(fireHolder);
}

REFLECT(FireNoSmokePlaceholder, FirePlaceholder) {}

void FirePlaceholder::OnStart() { SwapNow(); }

Ref<Fire> FirePlaceholder::SwapNow() {
  // A swap already made gives null, and so does a fire left out on bamboo; in that second case the
  // placeholder's object stays.
  if (_swapped || (disableOnBamboo && BiomeHolder::Inst()->BiomeIndex() == BiomeHolder::BambooBiomeIndex))
    return nullptr;

  const Ref<Fire> fire = Instantiate(FireTemplate(), {.parent = fireHolder ? fireHolder : parent(),
                                                      .position = (fireHolder ? fireHolder : object())->position(),
                                                      .active = false});
  // The copy starts inactive, so these settings are in place before SetActive wakes it.
  fire->burnsAtNightOnly = burnsAtNightOnly;
  fire->autoStart = autoStart;
  fire->setUseRealLight(forceRealLight || Managers::Inst()->game->highQuality);
  fire->object()->SetActive(true);
  fire->setSize(size);

  _swapped = true;
  Destroy(object());
  return fire;
}

Ref<Fire> FirePlaceholder::FireTemplate() const { return Managers::Inst()->holder->firePrefab; }

Ref<Fire> FireNoSmokePlaceholder::FireTemplate() const { return Managers::Inst()->holder->fireNoSmokePrefab; }
