#include "platform/cloud/playfab_loading_overlay.h"

#include "engine/canvas/slider.h"

REFLECT(PlayfabLoadingOverlay, Component) { FIELD(loadingBar); }

void PlayfabLoadingOverlay::ShowLoadingBar(bool showLoadingBar, bool resetLoadingBarProgress) {
  loadingBar->object()->SetActive(showLoadingBar);
  if (resetLoadingBarProgress) loadingBar->value = 0.f;
}

void PlayfabLoadingOverlay::UpdateLoadingBar(float current, float maximum) {
  loadingBar->value = maximum > 0.f ? current / maximum : 0.f;
}
