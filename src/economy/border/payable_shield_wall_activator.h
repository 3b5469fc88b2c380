#pragma once

#include "common/units/side.h"
#include "economy/payable.h"

class GhostHintTrigger;
class Popup;

/// Stands with a border banner and calls a shield wall out to that side. It stays hidden until the first time that
/// somebody is near who could join one.
class PayableShieldWallActivator : public Payable {
 public:
  void Setup(Side borderSide);
  /// No shield wall stands on this side, and a citizen in range could join one.
  bool IsPayable() const;

  bool CanPay(Ref<Player> player) override;
  void Pay() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  float offsetFromOuterWall = 0.f;
  float maxDistanceToJoin = 0.f;
  float maxDistanceToJoinSafe = 0.f;  ///< The range ahead by day, when the hunters are out.
  std::vector<std::string> citizenTags{"Worker", "Squire", "Knight", "Archer"};

 private:
  Task WatchPayability();
  Task RevealWhenPayable();
  Task HintThroughTheNight();
  void OnDayEnd();
  void SendPayableOverride() const { _overrideCall.Send(payableOverride); }
  void RecvPayableOverride(bool payable) { payableOverride = payable; }

  HostCall<bool> _overrideCall{this, &PayableShieldWallActivator::RecvPayableOverride};

  Side side = Side::Right;
  bool payableOverride = false;  ///< The host's latest verdict.
  LayerMask citizensLayer;
  Ref<SpriteRenderer> spriteRenderer;
  Ref<Popup> popup;
  Ref<GhostHintTrigger> ghostHintTrigger;
  /// The guide's hint has come on this night. Only the day clears it, so that a night the clock is pushed through
  /// offers it no second time.
  bool tutorialActivated = false;
  TaskHandle payStateRoutine, shieldWallHintRoutine;
};
