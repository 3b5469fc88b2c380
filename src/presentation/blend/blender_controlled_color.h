/*
 * Declares a component that looks up its renderer and camera once, then recolours the sprite in
 * each update.
 */
#pragma once

#include "presentation/blend/blender_reference.h"

class SpriteRenderer;

/// Tints its sprite with a blended colour.
class BlenderControlledColor : public Component {
  REFLECTED

 public:
  void OnCreate() override;
  void OnUpdate() override;

  BlenderColorReference parameter;
  bool ignoreAlpha = false;

 private:
  Color _ignoreColor;
  Ref<SpriteRenderer> _renderer;
  int cachedCameraId = -1;
};
