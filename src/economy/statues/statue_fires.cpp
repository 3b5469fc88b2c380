/*
 * Switches the fires of a statue on or off together, from a list that the first call gathers and
 * later calls reuse.
 */
#include "economy/statues/statue_fires.h"

#include "presentation/light/fire.h"
#include "presentation/light/fire_placeholder.h"

void StatueFires::SetLit(Ref<SceneObject> statue, bool lit) {
  if (!_fires) {
    std::vector<Ref<Fire>> fires;
    const std::vector<Ref<FirePlaceholder>> placeholders = statue->GetComponentsInChildren<FirePlaceholder>(true);
    if (!placeholders.empty()) {
      for (const Ref<FirePlaceholder>& placeholder : placeholders) {
        if (const Ref<Fire> fire = placeholder->SwapNow()) fires.push_back(fire);
      }
    } else {
      fires = statue->GetComponentsInChildren<Fire>(true);
    }
    // An empty list is stored too, so a statue without fires is not searched again.
    _fires = std::move(fires);
  }
  for (const Ref<Fire>& fire : *_fires) {
    if (!fire) continue;
    fire->object()->SetActive(lit);
    if (lit) fire->StartFire();
  }
}
