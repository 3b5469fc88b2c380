#pragma once

#include "units/projectiles/launchable.h"

/// A catapult's boulder skips through a wave and may stay lying there for a boss to throw back. A boss's breaks where
/// it first lands.
class Boulder : public Launchable {
 public:
  int maxHitCitizens = 0;  ///< The most objects that one thrown by the enemy can hit.

  void OnEnable() override;
  void OnCollisionStay(const Collision& collision) override;

 private:
  void HitObject(Ref<SceneObject> target, bool physicalHit) override;
  void LaunchableLandedClientside() override;

  /// Each answers whether the boulder breaks.
  bool Collide(bool right);
  bool Strike(Ref<SceneObject> target);
  void Break(bool right);
  void ShowImpact(Vector3 at, bool breaks, bool right);

  bool hasBeenDestroyed = false;  ///< Its despawn is scheduled.

  HostCall<Vector3, bool, bool> _bounceCall{this, &Boulder::ShowImpact};
};
