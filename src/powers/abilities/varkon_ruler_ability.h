#pragma once

#include "net/fixed_net_ids.h"
#include "powers/abilities/ruler_ability.h"
#include "powers/monarch_disguise.h"

class AudioEmitter;

/// Varkon turns into a swarm of bats that nothing can hurt, until the time is up or the button is pressed again.
class VarkonRulerAbility : public RulerAbility {
  REFLECTED

 public:
  void DeactivateRulerAbility() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

  float batMovementSpeed = 0.f;
  float batEffectDuration = 0.f;
  bool canGrabCoins = false;
  Ref<AudioEmitter> transformOutSound;

 private:
  int playerOneAbilityNetID() const override { return FixedNetIds::P1VarkonRulerAbility; }
  int playerTwoAbilityNetID() const override { return FixedNetIds::P2VarkonRulerAbility; }

  void OnTransform();
  void OnTransformBack(bool skipSound);
  Task TurnBackInTime();
  void Fly(int direction);

  MonarchDisguise _disguise;
  TaskHandle _batTimer;
  bool _cooldownLengthened = false;
};
