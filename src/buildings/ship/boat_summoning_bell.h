#pragma once

#include "economy/payable.h"

class Animator;
class BoatSailPosition;

/// The bell on the dock that calls a crew to the waiting boat.
class BoatSummoningBell : public Payable {
  REFLECTED

 public:
  static constexpr float cooldownTime = 20.f;

  bool CanPay(Ref<Player> player) override;
  void Pay() override;

  void OnEnable() override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

 private:
  Ref<BoatSailPosition> boatSailPosRef;
  float lastPayTime = -Mathf::MaxValue;
  Ref<Animator> _animator;
};
