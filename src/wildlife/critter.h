#pragma once

#include "common/units/ranges.h"
#include "net/authority_req.h"
#include "net/sync/animation_sync.h"

class AudioEmitter;
class Damageable;
class Mover;
class SpriteRenderer;
class SpriteRendererFX;

/// A rabbit or its like: it hops about a patch of land, and is worth a coin to a hunter.
class Critter : public Component, public IAuthorityReq, public IAnimReceiver {
 public:
  void SetAnimation(int animCode) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  float walkSpeed = 0.6f;
  Gradient recolor;
  // By biome index: a call of its own, and the whole seconds between two.
  std::vector<Ref<AudioEmitter>> specialSoundEmmiters;
  std::vector<Vector2> specialSoundsFrequencyMinMax;

 private:
  Task Wander();
  Task PlaySpecialSounds(Ref<AudioEmitter> sound, Vector2 interval);
  void HandleOnDeath();

  REFLECTED

  Ref<Damageable> _damageable;
  Ref<Animator> _animator;
  Ref<AnimationSync> _animSync;
  Ref<Mover> _mover;
  Ref<SpriteRendererFX> _spriteFX;
  Ref<SpriteRenderer> _sprite;
  Ref<AudioEmitter> _playingEmitter;
  FloatRange _habitat;
  bool _habitatSet = false;
};

/// The critters of one biome in one season, each with its weight.
class CritterSeasonTypes : public Asset {
 public:
  std::vector<Ref<SceneObject>> prefab;
  std::vector<int> spawnChance;
};
