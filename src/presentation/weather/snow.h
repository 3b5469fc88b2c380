#pragma once

#include "engine/engine.h"

class Sprite;
class SpriteRenderer;

/// The snow on one ground tile, which deepens in three stages and melts from the top.
class Snow : public Component {
  REFLECTED

 public:
  static constexpr int Low = 1, Mid = 2, High = 3;

  void Grow();
  void StartGroundSnowMelt();
  void DespawnSnow();
  int CurSnowStage() const { return _curSnowStage; }

  void OnEnable() override;

 private:
  void ShowStage(Ref<SpriteRenderer> renderer, const std::vector<Ref<Sprite>>& sprites);
  Task Fade(Ref<SpriteRenderer> renderer, float target);
  Task Melt();

  Ref<SpriteRenderer> _spriteLowRenderer, _snowMidOverlay, _snowHighOverlay;
  std::vector<Ref<Sprite>> _snowLowSprites, _snowMidSprites, _snowHighSprites;
  float _snowFadeSpeed = 0.01f;  // a frame
  int _curSnowStage = 0;
};
