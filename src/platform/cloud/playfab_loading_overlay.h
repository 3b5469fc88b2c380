#pragma once

#include "engine/engine.h"

class Slider;

/// The panel that covers the menu while a request runs, and its progress bar.
class PlayfabLoadingOverlay : public Component {
 public:
  void ShowLoadingBar(bool showLoadingBar, bool resetLoadingBarProgress);
  void UpdateLoadingBar(float current, float maximum);

  Ref<Slider> loadingBar;
};
