#pragma once

#include "engine/engine.h"

class AudioEmitter;
class BoxCollider;
class SpriteRendererFX;

/// Oil on the ground. A fire arrow lights it, and so does anything that burns next to it; unlit, it soaks away.
class SpilledOilPool : public Component {
  REFLECTED

 public:
  bool isIgnited() const { return _ignited; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(Ref<Collider> other) override;

 private:
  bool HasBurningNeighbours() const;
  void Ignite();
  void FadeAway();
  Task WatchForFire();
  Task ScheduleDespawn();

  Ref<SceneObject> _ignitedOilPoolPrefab;
  Ref<AudioEmitter> _igniteSound;
  float _ignitionCheckFrequency = 1.f;  ///< Seconds between looks at its neighbours.
  float _despawnTime = 10.f;
  float _fadeOutDuration = 1.f;

  Ref<BoxCollider> _collider;
  Ref<SpriteRendererFX> _spriteRendererFX;
  LayerMask _contactFilter;
  bool _ignited = false;
  TaskHandle _watchForFire;
};
