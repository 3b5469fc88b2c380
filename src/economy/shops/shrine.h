#pragma once

#include "economy/shops/payable_shop.h"

/// A shop that shows the campaign's unlocked offers in turn, and sells the one that it is showing. The host turns the
/// pages.
class Shrine : public PayableShop {
 public:
  /// A shrine shows its slots even for an offer that the monarch has already.
  bool CanSelect(Ref<Player> player) override {
    return player && Payable::CanPay(player);  // NOLINT(bugprone-parent-virtual-call): past the shop's own test
  }
  /// Moves on to the next unlocked offer, if there is one, and tells the client.
  virtual void UpdateShrineVisuals();

 protected:
  virtual int offerCount() const = 0;
  virtual bool IsUnlocked(int offer) const = 0;
  virtual void ShowOffer(int offer) = 0;

  int currentOffer() const { return _currentOffer; }
  /// Shows the effect at the paying monarch for a while.
  Task PlaySwapEffect(Ref<SceneObject> effect, float seconds);

 private:
  void RecvOffer(int offer);

  HostCall<int> _offerCall{this, &Shrine::RecvOffer};
  int _currentOffer = 0;
};
