/*
 * Copies a blended colour, as seen by the camera found at creation, onto the sprite in each
 * update.
 */
#include "presentation/blend/blender_controlled_color.h"

#include "engine/render/sprite_renderer.h"
#include "presentation/scenery/parallax_2d.h"

REFLECT(BlenderControlledColor, Component) {
  FIELD(parameter);
  FIELD(ignoreAlpha);
  FIELD(_ignoreColor);
}

void BlenderControlledColor::OnCreate() {
  _renderer = GetComponent<SpriteRenderer>();
  cachedCameraId = Parallax2D::CameraIdOf(*this);
}

void BlenderControlledColor::OnUpdate() {
  const Color color = parameter.GetValue(cachedCameraId);
  // With `ignoreAlpha` the sprite keeps its own alpha; while the blend is at `_ignoreColor` it
  // keeps its last colour whole.
  if (!IsSameColor(color, _ignoreColor)) _renderer->color = ignoreAlpha ? color.WithAlpha(_renderer->alpha()) : color;
}
