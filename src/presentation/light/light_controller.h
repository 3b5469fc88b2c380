#pragma once

#include "engine/engine.h"

class Light;
class SpriteRenderer;

/// Plays a light's intensity, range and colour from curves.
class LightController : public Component {
  REFLECTED

 public:
  enum class ControllableAttributes { None = 1, Intensity = 2, Range = 4, Color = 8 };

  void SetupDriver();

  void OnStart() override { SetupDriver(); }
  void OnUpdate() override;

  Curve intensityCurve;

 private:
  float CycleLength(ControllableAttributes attribute) const;
  float TimeFor(ControllableAttributes attribute) const;
  void EvaluateIntensity();
  void EvaluateRange();
  void EvaluateColor();

  Ref<Light> _light;
  Ref<SpriteRenderer> _spriteAlphaLink;  // its alpha follows the intensity
  Curve _rangeCurve, _colorCurve;
  Gradient _colorGradient;
  ControllableAttributes _controlAttributes{};
  ControllableAttributes _linkedAttributes{};  // these play once in each cycle of the driver
  ControllableAttributes _valueDriver = ControllableAttributes::None;

  float driverKey = 0.f;
  float _timer = 0.f;
};

FLAG_OPERATORS(LightController::ControllableAttributes);
