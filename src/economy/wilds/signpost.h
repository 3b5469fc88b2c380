#pragma once

#include "economy/payable.h"

/// A signpost that hands the monarch a map, once.
class Signpost : public Payable {
 public:
  /// The template's animation calls this.
  void SetAvailable(bool available);

  bool CanPay(Ref<Player> player) override { return _available && Payable::CanPay(player); }
  void Pay() override;
  void OnStart() override;

  Ref<SpriteRendererFX> map;

 private:
  Task PickedUp();

  bool _available = false;
};
