/*
 * Works out a graphic's colour, with its fade computed from the clock when asked, and gives it a
 * material of its own.
 */
#include "engine/canvas/graphic.h"

#include "engine/render/material.h"

REFLECT(Graphic, Component) {
  FIELD(color);
  FIELD(material);
  FIELD(raycastTarget);
}

void Graphic::CrossFadeAlpha(float target, float seconds, bool inRealTime) {
  // Starts from the alpha shown now, so breaking into a running fade makes no jump.
  _fade = {crossFadedAlpha(), target, 0.f, seconds, inRealTime};
  _fade.start = _fade.now();
}

float Graphic::crossFadedAlpha() const {
  // Without a duration the target holds at once, and nothing is divided by 0.
  if (_fade.seconds <= 0.f) return _fade.to;
  return Mathf::Lerp(_fade.from, _fade.to, (_fade.now() - _fade.start) / _fade.seconds);
}

Color Graphic::shownColor() const { return color * tint * Color::white.WithAlpha(crossFadedAlpha()); }

Ref<Material> Graphic::OwnMaterial() {
  // Copies once; only a newly assigned material replaces the copy.
  if (material && material != _ownMaterial) {
    Destroy(_ownMaterial);
    _ownMaterial = material = Material::Copy(material);
  }
  return material;
}
