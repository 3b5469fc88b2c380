#pragma once

#include "units/projectiles/launchable.h"

/// A barrel thrown by a catapult, which bursts into a patch of fire where it lands.
class OilBarrel : public Launchable {
 public:
  void GetSerializationData() override { Launchable::GetSerializationData(); }

  Ref<SceneObject> damagingAreaPrefab;

 protected:
  void HitObject(Ref<SceneObject> target, bool physicalHit) override;
  void LaunchableLandedClientside() override;
};
