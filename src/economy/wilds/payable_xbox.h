#pragma once

#include "economy/payable.h"

/// A curiosity in the woods: a carved stone that glows, crumbles, and lets a game pad float there for a minute.
class PayableXbox : public Payable {
 public:
  bool CanPay(Ref<Player> player) override { return !paid && Payable::CanPay(player); }
  void Pay() override;

  Ref<SceneObject> controller;
  Ref<SpriteRendererFX> logo;
  Curve glowCurve;  ///< The logo's alpha over the glow, from 0 to 1.
  float glowDuration = 1.f;

 private:
  Task Reveal();

  bool paid = false;
};
