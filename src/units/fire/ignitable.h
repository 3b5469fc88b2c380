#pragma once

#include "engine/engine.h"
#include "net/rpcable.h"
#include "units/damage_source.h"

class Animator;
class AnimatorController;
class AudioEmitter;
class Damageable;
class SpriteRendererFX;

/// Makes a unit look and sound as if it burns while delayed fire damage is on its way.
class Ignitable : public Component, public INetSpawnable {
 public:
  bool shouldUseSeparateSprites = true;
  std::vector<Ref<SpriteRendererFX>> igniteSpriteRefs;  ///< The flames.
  bool shouldSwapAnimationControllers = false;          ///< Also switches the three sounds on.
  Ref<AnimatorController> burningAnimController;
  Ref<AudioEmitter> burnSound;
  Ref<AudioEmitter> burnSoundOneShot;
  Ref<AudioEmitter> fireDeathSound;

  /// Stays set after a burn has run its course, so that fire areas light a unit only once.
  bool IsBurning = false;

  /// Also puts the unit in the clips that its burning look stands in for.
  void Extinguish();
  void DisableIgniteEffect();
  void StopSounds();

  void OnRemoteSpawn() override { DisableIgniteEffect(); }
  void OnCreate() override;
  void OnDisable() override { DisableIgniteEffect(); }

 private:
  void Burn(int damage, Ref<SceneObject> damager, DamageSource source);
  void Flicker(int damage, Ref<SceneObject> damager, DamageSource source);
  void EndBurn();
  void HideFlames();

  Ref<Damageable> selfDamagableRef;
  Ref<Animator> selfAnimRef;
  Ref<AnimatorController> defaultAnimController;
  Ref<AudioEmitter> _defaultDeathSound;
  Ref<AudioEmitter> burnSoundPlaying;
  Ref<AudioEmitter> burnSoundOneShotPlaying;
};
