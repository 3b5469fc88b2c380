#pragma once

#include "common/units/ranges.h"
#include "economy/payable.h"
#include "routine/handles.h"

class Animator;
class PayableGemChest;

/// The keeper of the gem chest, who hands a stored gem back for a fee. Outside the walls he is gone by night.
class PayableGemGuard : public Payable {
 public:
  /// Whether he is at his post.
  bool isSafe() const { return _isSafe; }
  void setIsSafe(bool safe);
  bool IsSafeOrShielded() const;
  void OnGemCountChanged();

  // From the animations.
  void OnGemSpawned();
  void OnAppearAudio();
  void OnAbsentLoop();
  void OnChestClosed() { isActivating = false; }

  bool CanPay(Ref<Player> player) override;
  void Pay() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  Ref<AudioEmitter> guardAbsentAudio;
  Vector2 gemOutOffset{0.f};
  FloatRange gemOutForce;

 private:
  Ref<PayableGemChest> chestRef() const;
  Ref<Animator> anim() const;

  Routine::Steps SlowUpdate();
  Routine::Steps DelayGemSpawn();
  Routine::Steps DelayLidClose();
  void ThrowGem();

  void SendAnimCode(int code);
  Task SendOnceRegistered(int code);
  void RecvAnimCode();

  HostCall<RawArguments> _animCodeCall{this, &PayableGemGuard::RecvAnimCode};

  ISkein<> _presenceWatch, delayGemSpawn, closeLidDelay;
  Ref<AudioEmitter> guardAbsentLoopRef;
  bool _isSafe = false;
  bool isActivating = false;  ///< He has his hands full with a gem or the lid.
};
