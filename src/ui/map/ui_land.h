#pragma once

#include "engine/engine.h"

class CanvasGroup;
class UIMapIcon;
struct PreviousReignInfo;

/// The picture of one island on the map, with icons for what it holds.
class UILand : public Component {
 public:
  /// Pulses around the island that the monarch is on.
  Ref<CanvasGroup> outlineHighlight;

  void UpdateLand(const PreviousReignInfo& reign, int land);

  void OnUpdate() override;

 private:
  bool isHighlighted = false;
};
