#pragma once

#include "engine/engine.h"

class AudioEmitter;
class Enemy;

/// A bolt that burns the enemies and wild animals where it lands. Its clip calls the OnAnim methods.
class LightningStrike : public Component {
  REFLECTED

 public:
  void OnAnimPlayLightningSound();
  void OnAnimPlayStrikeSound();
  void OnAnimDamageAffectedEnemies();
  void OnAnimEnded();

  void OnEnable() override;
  void OnUpdate() override;

  float maxTargetsPerStrike = 3.f;
  float DamageRange = 0.5f;
  int AttackDamage = 5;
  Ref<SceneObject> dustEffect;
  Ref<Enemy> StrikeEnemy;  ///< The bolt follows it.

 private:
  Ref<AudioEmitter> _thunderSound, _strikeSound;
};
