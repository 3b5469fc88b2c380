#pragma once

#include "engine/engine.h"

class Slider;

/// The panel that covers the menu while a request runs, and its progress bar.
class PlayfabLoadingOverlay : public Component {
 public:
  void ShowLoadingBar(bool showLoadingBar, bool resetLoadingBarProgress);
  void UpdateLoadingBar(int current, int maximum);

  Ref<Slider> loadingBar;
};
