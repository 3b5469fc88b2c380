#pragma once

#include "engine/engine.h"

class MeshRenderer;

/// The quad over one view that lightning brightens it with.
class ThunderstormFlash : public Component {
 public:
  void Initialize(float maxBrightnessPercent, float fadeInDuration, float fadeOutDuration, float pauseBetweenFlashes);
  void Flash(int numFlashes);
  void ResizeQuad(int width, int height);

  void OnCreate() override;

 private:
  Task Flashes(int count);
  Task Fade(float from, float to, float duration);

  Ref<MeshRenderer> _meshRenderer;
  Color _overlayBaseColor;
  float _lowestAlpha = 1.f;  // the lower, the brighter
  float _fadeInDuration = 0.f, _fadeOutDuration = 0.f, _pauseBetweenFlashes = 0.f;
  bool _initialized = false;
};
