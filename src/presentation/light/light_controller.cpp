/*
 * Drives a light from curves against a timer that OnUpdate advances. The control flags choose
 * which attributes are written, and the linked flags choose which of them are stretched to the
 * driver's length. SetupDriver stores that length, so it has to run again if the driver's curve
 * changes.
 */
#include "presentation/light/light_controller.h"

#include "engine/render/light.h"
#include "engine/render/sprite_renderer.h"

ENUM_NAMES(LightController::ControllableAttributes, None, Intensity, Range, Color);

REFLECT(LightController, Component) {
  FIELD(_light);
  FIELD(intensityCurve);
  FIELD(_spriteAlphaLink);
  FIELD(_rangeCurve);
  FIELD(_colorCurve);
  FIELD(_colorGradient);
  FIELD(_controlAttributes);
  FIELD(_linkedAttributes);
  FIELD(_valueDriver);
}

using Attributes = LightController::ControllableAttributes;

void LightController::SetupDriver() { driverKey = CycleLength(_valueDriver); }

void LightController::OnUpdate() {
  // The timer stands still while the light is off, so the curves resume where they stopped.
  if (!_light->enabled()) return;
  _timer += Time::deltaTime();
  if (HasFlag(_controlAttributes, Attributes::Intensity)) EvaluateIntensity();
  if (HasFlag(_controlAttributes, Attributes::Range)) EvaluateRange();
  if (HasFlag(_controlAttributes, Attributes::Color)) EvaluateColor();
}

float LightController::CycleLength(Attributes attribute) const {
  // A curve's length is the time of its last key, or 0 without keys.
  const auto lastKey = [](const Curve& curve) { return curve.keys.empty() ? 0.f : curve.keys.back().time; };
  switch (attribute) {
    case Attributes::Intensity: return lastKey(intensityCurve);
    case Attributes::Range: return lastKey(_rangeCurve);
    case Attributes::Color: return lastKey(_colorCurve);
    default: return 0.f;
  }
}

float LightController::TimeFor(Attributes attribute) const {
  const bool followsDriver = HasFlag(_linkedAttributes, attribute) && driverKey > 0.f;
  // With a driver of 4 seconds and a curve of 2, a timer at 4 gives 2 / 4 * 4 = 2, so both end
  // together. A driver of length 0, as None gives, leaves the plain timer and avoids a division by
  // zero.
  return followsDriver ? CycleLength(attribute) / driverKey * _timer : _timer;
}

void LightController::EvaluateIntensity() {
  _light->intensity = intensityCurve.Evaluate(TimeFor(Attributes::Intensity));
  if (!_spriteAlphaLink) return;
  // Alpha is relative to the intensity at the last key: 1 now against 2 at the end gives 0.5.
  const float full = intensityCurve.Evaluate(CycleLength(Attributes::Intensity));
  _spriteAlphaLink->setAlpha(full != 0.f ? _light->intensity / full : 0.f);
}

void LightController::EvaluateRange() { _light->range = _rangeCurve.Evaluate(TimeFor(Attributes::Range)); }

void LightController::EvaluateColor() {
  // The curve turns time into a place on the gradient.
  _light->color = _colorGradient.Evaluate(_colorCurve.Evaluate(TimeFor(Attributes::Color)));
}
