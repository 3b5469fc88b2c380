#pragma once

#include "common/units/side.h"
#include "economy/payable.h"
#include "engine/animation/tween.h"

class Knight;

/// The banner just outside the realm's border. Paying it orders the strongest knight near it to charge.
class PayableBorder : public Payable {
 public:
  void Setup(Side side);
  /// Sinks out of sight and rises at the new place.
  void Move(float newPosition);

  /// The host's verdict that a knight is there to be ordered.
  bool payableOverride() const { return _payableOverride; }
  void setPayableOverride(bool payable);

  bool CanPay(Ref<Player> player) override;
  void Pay() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  float distanceFromWall = 3.f;
  float minCampfireDistance = 15.f;  ///< A border nearer than this gets no banner.
  float knightRange = 0.f;
  Ref<SceneObject> banner;
  Ref<AudioEmitter> borderBuildSound;

 private:
  /// Of those in range who can charge, the one who leads the most archers.
  Ref<Knight> FindBestKnight() const;
  int fixedNetId() const;
  Task MoveInternal(float newPosition);
  void UnfurlCloth();
  void SendPayableOverride() const { _overrideCall.Send(_payableOverride); }

  HostCall<bool> _overrideCall{this, &PayableBorder::setPayableOverride};

  Side _side = Side::Right;
  bool _payableOverride = false;
  bool _firstLocation = true;
  Tween _popup, _sequence;
};
