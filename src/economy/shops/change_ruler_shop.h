#pragma once

#include "economy/shops/shrine.h"

class Sprite;

/// The shrine at which a monarch turns into one of the special rulers that the campaign has freed.
class ChangeRulerShop : public Shrine {
 public:
  bool CanPay(Ref<Player> player) override;
  void Pay() override;
  void OnEnable() override;

  int cycleLength = 0;  ///< Seconds between portraits.
  Ref<SpriteRenderer> portrait;
  Ref<Sprite> ysoldePortrait, kageruPortrait, varkonPortrait, osricPortrait;
  Ref<SceneObject> swapRulerEffect;

 private:
  int offerCount() const override;
  bool IsUnlocked(int offer) const override;
  void ShowOffer(int offer) override;
  Task CyclePortraits();
};
