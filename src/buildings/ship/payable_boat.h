#pragma once

#include "economy/payable.h"

class Boat;

/// Can never be paid; it only keeps other payables clear of the boat.
class PayableBoat : public Payable {
 public:
  bool CanPay(Ref<Player>) override { return false; }
  void Pay() override {}
  void OnCreate() override;

 private:
  Ref<Boat> _boat;
};
