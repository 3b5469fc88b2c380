#pragma once

#include "common/units/ranges.h"
#include "engine/engine.h"

class AudioEmitter;

/// Shoves the enemies in a box ahead of it: at every physics step while it is enabled, or at an animation's event.
class PushablePusher : public Component {
 public:
  Rect hitBox;
  bool onlyPushOnAnimEvent = false;
  float activeTime = 0.f;  ///< After each enable; 0 for no limit.
  float perObjectPushCooldown = 0.f;
  FloatRange pushVelocityX;
  FloatRange pushVelocityY;
  Curve normalizedPushVelocityByDistance = Curve::Constant(1.f);
  Curve normalizedPushVelocityOverActiveTime = Curve::Constant(1.f);
  Ref<AudioEmitter> pushSound;

  void DoPush(float normalizedAmount);
  void OnAnimPushablePusherPush(float normalizedAmount);

  void OnEnable() override;
  void OnFixedUpdate() override;

 private:
  float StrengthAt(float targetX) const;

  float deactivateTime = 0.f;
  std::unordered_map<Ref<SceneObject>, float> pushedObjects;  ///< When each may be pushed again.
};
