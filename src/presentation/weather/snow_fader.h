#pragma once

#include "engine/engine.h"

class Sprite;
class SpriteRenderer;

/// Cross-fades a piece of scenery through ever snowier pictures, and back at the thaw.
class SnowFader : public Component {
  REFLECTED

 public:
  /// Whether the snowy pictures lie over the scenery or stand in for it.
  enum class SnowLayerProtocol { Overlay, Replace };

  void StartSnowFall();
  void StartSnowMelt();
  void RevertToOriginal();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Task ApplySnow();
  Task CrossFade();
  Task Melt();
  void ShowBare();

  SnowLayerProtocol _snowLayerProtocol = SnowLayerProtocol::Overlay;
  Ref<SpriteRenderer> _foregroundSprite, _backgroundSprite;
  std::vector<Ref<Sprite>> _snowfallStages;
  float _fadeSpeed = 0.01f;  // a frame
  float _snowDelay = 0.f;

  Ref<Sprite> _originalSprite;
  TaskHandle _applying, _melting;
  bool _isSnowy = false;
};
