#pragma once

#include "engine/engine.h"

class Light;

/// Lets the light on its object shine, always or only by night.
class AutoLightRegister : public Component {
 public:
  static constexpr float nightLightDelay = 5.f;

  void LightStart();
  void LightEnd();

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

  bool nightLightOnly = false;

 private:
  void HandleOnDayStart();
  void HandleOnDayEnd();

  Ref<Light> lightRef;
};
