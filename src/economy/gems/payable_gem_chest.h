#pragma once

#include "economy/payable.h"

class Animator;
class PayableGemGuard;

/// The chest in which the monarch stores gems. The count belongs to the campaign, so they can be drawn on any island
/// from the guard beside it.
class PayableGemChest : public Payable {
 public:
  int gemsStored() const { return infiniteGems ? 1 : _gemsStored; }
  void setGemsStored(int gemCount);
  void SetupWithGems(int gemCount) { setGemsStored(gemCount); }

  // For the guard.
  void OnGuardPaid();
  void OnGemTaken() { setGemsStored(gemsStored() - 1); }
  void CloseLid();
  /// From the animation, when the lid has shut.
  void OnChestClosed();

  bool CanPay(Ref<Player> player) override { return Payable::CanPay(player) && !disableGemStorage; }
  void Pay() override { setGemsStored(gemsStored() + 1); }

  void OnEnable() override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  bool infiniteGems = false;
  bool disableGemStorage = false;

 private:
  Ref<PayableGemGuard> guardRef() const;

  int _gemsStored = 0;
  bool isOpen = false;
};
