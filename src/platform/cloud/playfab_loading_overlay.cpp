#include "platform/cloud/playfab_loading_overlay.h"

#include "engine/canvas/slider.h"

REFLECT(PlayfabLoadingOverlay, Component) { FIELD(loadingBar); }

void PlayfabLoadingOverlay::ShowLoadingBar(bool showLoadingBar, bool resetLoadingBarProgress) {
  loadingBar->object()->SetActive(showLoadingBar);
  if (resetLoadingBarProgress) loadingBar->value = 0.f;
}

/// Callers give a maximum above 0.
void PlayfabLoadingOverlay::UpdateLoadingBar(int current, int maximum) {
  loadingBar->value = static_cast<float>(current) / static_cast<float>(maximum);
}
