#pragma once

#include "engine/engine.h"

class CloudController;
class Parallax2DParentRelative;
class SpriteRenderer;

/// One cloud, wisp of mist or ice floe. Its controller moves and paints it.
class Cloud : public Component {
  REFLECTED

 public:
  void FadeIn();
  /// Deactivates it at the end, which hands it back to the controller.
  void FadeOut();
  void DoUpdate(Color baseColor);
  void UpdateColor(Color baseColor);

  void OnEnable() override;
  void OnDisable() override;

  float lifetime = 3600.f;
  float fadeTime = 2.f;
  float verticalMotion = 0.f;  ///< It rises for half its life and sinks for the rest.
  float highlightIntensity = 0.f;

  Ref<CloudController> cloudController;
  Ref<Parallax2DParentRelative> cloudLayer;
  bool alive = false;  ///< From its fade in until its fade out starts.

 private:
  Task Fade(float from, float to);

  Ref<SpriteRenderer> _base;
  Ref<SpriteRenderer> _highlightRenderer;
  float creationTime = 0.f;
  float lastUpdate = 0.f;
  float _alpha = 0.f;
  TaskHandle _fade;
};
