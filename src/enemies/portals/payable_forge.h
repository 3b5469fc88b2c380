#pragma once

#include "common/units/side.h"
#include "economy/payable.h"

class Bomb;
class DroppableArmor;

/// One of a forge's two counters: the left one sells armour, the right one a bomb.
class PayableForge : public Payable {
 public:
  Side side = Side::Right;
  Ref<Bomb> bombPrefab;
  Ref<DroppableArmor> armorPrefab;

  bool CanPay(Ref<Player> player) override;
  void Pay() override;
};
