#pragma once

#include "economy/shops/shrine.h"

/// The shrine at which a monarch takes up one of the campaign's items of power, or lays theirs on the empty pedestal.
class ChangeItemOfPowerShop : public Shrine {
 public:
  bool CanPay(Ref<Player> player) override;
  void Pay() override;
  void UpdateShrineVisuals() override;
  void OnEnable() override;
  void OnDisable() override;

  int cycleDuration = 0;  ///< Seconds between items.
  Ref<SpriteRenderer> itemNone, itemThor, itemHel, itemHeimdall, itemLoki;
  Ref<SceneObject> swapItemEffect;
  float swapEffectDuration = 2.f;
  Ref<AudioEmitter> appearSound, idleLoopSound, itemRemoveSound, itemSwitchSound;
  Ref<AudioEmitter> glowHeadSound, glowLoopSound, glowTailSound;

 private:
  int offerCount() const override;
  bool IsUnlocked(int offer) const override;
  void ShowOffer(int) override { SetActiveSceneObject(); }
  /// Shows only the pedestal of the item on offer.
  void SetActiveSceneObject();
  void UpdateGlowSound();
  Task CycleItems();

  Ref<AudioEmitter> glowLoopEmitter, idleLoopEmitter;
};
