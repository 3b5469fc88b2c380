#pragma once

#include "engine/engine.h"

class Fire;

/// Stands in a template where a fire belongs, and swaps itself for one when it starts.
class FirePlaceholder : public Component {
 public:
  /// None where this fire is left out.
  Ref<Fire> SwapNow();
  bool swapped() const { return _swapped; }

  void OnStart() override;

  Vector2 size{0.25f};
  bool disableOnBamboo = false;
  bool burnsAtNightOnly = true;
  bool autoStart = true;
  bool forceRealLight = false;
  Ref<SceneObject> fireHolder;  ///< Where the fire goes, if not here.

 protected:
  virtual Ref<Fire> FireTemplate() const;

 private:
  bool _swapped = false;
};

/// The same for a fire without smoke.
class FireNoSmokePlaceholder : public FirePlaceholder {
 protected:
  Ref<Fire> FireTemplate() const override;
};
