#pragma once

#include "engine/engine.h"

class Light;

/// Hands the shaders the list of burning lights, every frame.
class LightFaker : public Component {
 public:
  static constexpr int MAX_LIGHTS = 100;

  /// None while there is no island.
  static Ref<LightFaker> Current();

  /// A light beyond the budget stays dark.
  void RegisterNewLight(Ref<Light> light);
  void DeregisterLight(Ref<Light> light);
  void UpdateShaderLights();

  void OnCreate() override { UpdateShaderLights(); }
  void OnLateUpdate() override { UpdateShaderLights(); }

 private:
  void CondenseLightsToPositions();

  std::array<Ref<Light>, MAX_LIGHTS> _sceneLights;
  std::array<Vector4, MAX_LIGHTS> _sceneLightPositions;  // x, y, range, intensity
  std::array<Vector4, MAX_LIGHTS> _sceneLightColors;     // r, g, b, z
  int _numLights = 0;
};
