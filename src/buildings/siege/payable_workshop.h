#pragma once

#include "common/units/side.h"
#include "economy/payable.h"

class Catapult;
class PayableWorkshopBarrel;

/// Builds the catapult of its side, and another when that one is lost.
class PayableWorkshop : public Payable {
  REFLECTED

 public:
  /// The workshop that stands on that side, or none.
  static Ref<PayableWorkshop> Find(Side side);

  Ref<Catapult> catapult() const { return _catapult; }
  /// Makes the catapult this workshop's own, and the target of its barrels.
  void Adopt(Ref<Catapult> catapult);
  void OnCatapultDestroyed();
  void EnableBarrels(bool on);
  /// Takes its kind and tag from the side it stands on.
  void OverrideSide(Side newSide);

  bool CanPay(Ref<Player> player) override { return Payable::CanPay(player) && !_catapult; }
  void Pay() override;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  Ref<Catapult> catapultPrefab;
  Ref<PayableWorkshopBarrel> barrelCounterpart;
  Side side = Side::Right;

 private:
  Ref<Catapult> _catapult;
};
