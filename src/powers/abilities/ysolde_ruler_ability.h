#pragma once

#include "net/fixed_net_ids.h"
#include "powers/abilities/ruler_ability.h"

class AudioEmitter;

/// Ysolde's whip raises a row of ice pillars that freeze the enemies they meet.
class YsoldeRulerAbility : public RulerAbility {
  REFLECTED

 public:
  static constexpr float IcePillarFreezeDistance = 0.5f;

  void OnEnable() override;
  void OnStart() override;

  float rangeOfAbility = 0.f;
  float iceEffectDelay = 0.f;  ///< Seconds between two pillars.
  float freezeDuration = 0.f;
  Color freezeColor;
  Ref<AudioEmitter> iceSpawnSound;

  // Her look as player two
  Ref<AnimatorController> altAnimator;
  Ref<AnimatorController> altTorchAnimator;

 private:
  int playerOneAbilityNetID() const override { return FixedNetIds::P1YsoldeRulerAbilityID; }
  int playerTwoAbilityNetID() const override { return FixedNetIds::P2YsoldeRulerAbilityID; }

  Task SpwanIceEffect();
  void FreezeEnemiesAt(Vector3 pillar) const;

  Ref<SceneObject> icePillar;
  Ref<SceneObject> iceWhipEnd;
  float iceEffectWidth = 0.f;
  int numberOfIcePillars = 0;
  Ref<AnimatorController> originalAnimation;
  Ref<AnimatorController> originalTorchAnimation;
};
