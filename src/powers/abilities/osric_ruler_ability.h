#pragma once

#include "net/fixed_net_ids.h"
#include "powers/abilities/ruler_ability.h"

/// Osric conjures a double of himself and his steed, which rides beside him.
class OsricRulerAbility : public RulerAbility {
  REFLECTED

 public:
  void DeactivateRulerAbility() override;

  void OnStart() override { cooldown += cloneDuration; }
  void OnDisable() override;

  float offsetPositionX = 0.f;    ///< How far ahead of him the double settles,
  float clonePositionTime = 0.f;  ///< and in how many seconds.
  float cloneDuration = 0.f;
  Color cloneOverlay;

 private:
  int playerOneAbilityNetID() const override { return FixedNetIds::P1OsricRulerAbility; }
  int playerTwoAbilityNetID() const override { return FixedNetIds::P2OsricRulerAbility; }

  void OnClone();
  Task StartDelayedAbilityCooldownIndicator(float delaySeconds);
  void DestroyClone();

  Ref<SceneObject> _clone;  ///< The last double made.
};
