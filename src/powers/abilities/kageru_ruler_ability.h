#pragma once

#include "net/fixed_net_ids.h"
#include "powers/abilities/ruler_ability.h"

class IRulerAreaEffectBuff;

/// Kageru spurs on the soldiers and catapults around him.
class KageruRulerAbility : public RulerAbility {
  REFLECTED

 public:
  void DeactivateRulerAbility() override;

  void OnStart() override { cooldown += Duration; }

  float RangeOfAbility = 0.f;
  float Duration = 0.f;

 private:
  int playerOneAbilityNetID() const override { return FixedNetIds::P1KageruRulerAbility; }
  int playerTwoAbilityNetID() const override { return FixedNetIds::P2KageruRulerAbility; }

  void OnEmpower();
  /// Visits everything that can be spurred on, with its x and the strength of its buff.
  void ForEachUnit(FunctionRef<void(IRulerAreaEffectBuff&, float, float)> visit) const;

  float _archerAttackSpeedReductionInSeconds = 0.f;
  float _pikemanAttackSpeedReductionInSeconds = 0.f;
  float _knightAttackSpeedReductionInSeconds = 0.f;
  float _catapultCrankRateIncrease = 0.f;
};
