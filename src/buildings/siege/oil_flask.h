#pragma once

#include "units/projectiles/launchable.h"

/// A flask thrown from a tower. It breaks only on the ground, and leaves a pool of oil for a fire arrow to light.
class OilFlask : public Launchable {
  REFLECTED

 public:
  void OnEnable() override;
  void GetSerializationData() override { Launchable::GetSerializationData(); }

 protected:
  void HitObject(Ref<SceneObject> target, bool physicalHit) override;
  void LaunchableLandedClientside() override;

 private:
  Ref<SceneObject> _spilledOilPoolPrefab;
  float _destroyDelay = 3.f;
};
