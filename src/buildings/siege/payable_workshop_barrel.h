#pragma once

#include "common/units/side.h"
#include "economy/payable.h"

class PayableWorkshop;
class RollableOilBarrel;

/// The annex of a workshop that sells oil barrels for its catapult, once the castle has its keep.
class PayableWorkshopBarrel : public Payable {
  REFLECTED

 public:
  void OnCatapultBuilt();
  void OnCatapultLost() { _catapultActive = false; }
  void AddActiveBarrel(Ref<RollableOilBarrel> barrel) { _activeBarrels.insert(barrel); }
  void OnBarrelComplete(Ref<RollableOilBarrel> barrel) { _activeBarrels.erase(barrel); }

  bool CanPay(Ref<Player> player) override;
  void Pay() override;
  void OnCreate() override;
  void GetSerializationData() override { Payable::GetSerializationData(); }

  Ref<RollableOilBarrel> rollableBarrelPrefab;
  Ref<PayableWorkshop> catapultCounterpart;
  Side side = Side::Right;

 private:
  bool _catapultActive = false;
  float _timeCatapultBuilt = 0.f;
  OrderedSet<Ref<RollableOilBarrel>> _activeBarrels;  ///< On their way.
};
