#pragma once

#include "common/units/ranges.h"
#include "powers/items/item_of_power.h"

class AudioEmitter;
class Enemy;
class LightningStrike;

/// Thor's hammer, which calls lightning down on the nearest enemies, or on the ground ahead when there are none.
class ThorItem : public ItemOfPower {
  REFLECTED

 public:
  void TriggerItemAbility() override;

 private:
  Task StartAbilityCoroutine(float originX, float facing);
  Ref<Enemy> FindStrikeTarget(float originX) const;
  void Strike(float x, Ref<Enemy> strikeTarget) const;

  Ref<LightningStrike> _lightningStrikePrefab;
  Ref<AudioEmitter> _abilitySound;
  FloatRange _abilityRange;  ///< Where a blind strike lands; its far end is also the reach to either side.
  float _delayBeforeStrikes = 0.5f;
  FloatRange _secondsBetweenStrikesRange;
  int _numberOfLightningStrikes = 4;
  float _lightningStrikeDamageRange = 0.5f;
  int _lightningStrikeDamage = 1;
};
