/*
 * Swings a light's intensity along a sine, between 0.4 and 1 times the value that it had at
 * creation.
 */
#include "presentation/light/glow.h"

#include "engine/render/light.h"
#include "presentation/sprites/sprite_renderer_fx.h"

REFLECT(Glow, Component) { FIELD(period); }

void Glow::OnCreate() {
  _spriteFX = GetComponent<SpriteRendererFX>();
  _light = GetComponent<Light>();
  if (_light) _lightOriginalIntensity = _light->intensity;
}

void Glow::OnUpdate() {
  constexpr float mean = 0.7f, swing = 0.3f;
  _time += Time::deltaTime();
  if (_spriteFX) throw TracedError("Glow can only be used for Lights");
  // The period divides the time inside the sine, so a full swing lasts 2π times as long: about 6.3
  // seconds for a period of 1.
  if (_light) _light->intensity = (swing * std::sin(_time / period) + mean) * _lightOriginalIntensity;
}
