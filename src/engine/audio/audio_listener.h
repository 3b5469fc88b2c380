#pragma once

#include "engine/engine.h"

/// The ears of the game: sounds in the world are heard from the listener that was enabled last.
class AudioListener : public Component {
 public:
  static Ref<AudioListener> active();

  /// While set, every sound holds its place, except those that ignore the pause.
  static inline bool pause = false;

  int activationOrder() const override { return deviceOrder; }
  void OnEnable() override;
  void OnDisable() override;
};
