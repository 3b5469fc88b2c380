#pragma once

#include "economy/payable.h"

/// Sits on each monarch, and lets the other one pay for a new crown when this one's is lost.
class PayablePlayer : public Payable {
 public:
  bool CanPay(Ref<Player> player) override;
  void Pay() override;
  void OnCreate() override;

 private:
  Ref<Player> selfPlayerRef;
};
