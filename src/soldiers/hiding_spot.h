#pragma once

#include "engine/engine.h"

/// A place in the landscape where one ninja can lie in ambush.
class HidingSpot : public Component {
 public:
  class IHider {
   public:
    virtual ~IHider() = default;
    virtual void OnHidingSpotDisable(Ref<HidingSpot> spot) = 0;
  };

  bool IsOccupied() const { return bool(_hider); }
  /// None frees the spot.
  void SetHider(Ref<IHider> hider) { _hider = hider; }

  void OnStart() override;
  void OnDisable() override;

 private:
  Ref<IHider> _hider;
};
