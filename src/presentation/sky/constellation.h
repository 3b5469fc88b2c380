#pragma once

#include "engine/engine.h"

class SpriteRenderer;

/// What the clock tells a constellation.
class IConstellation {
 public:
  virtual void Init() = 0;
  virtual void UpdateOnMidDay() = 0;

 protected:
  ~IConstellation() = default;
};

/// A warning in the night sky: its picture grows day by day until the night of the first crown stealer.
class Constellation : public Component, public IConstellation {
  REFLECTED

 public:
  static constexpr float maxChangeDuration = 10.f;
  static constexpr int maxDaysBetweenCrownstealers = 500;

  void Init() override;
  void UpdateOnMidDay() override;
  void UpdateAlpha(float alpha);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void UpdateVisibleSprite(int currentDay);
  Ref<SpriteRenderer> VisibleSprite() const;
  Task FadeTo(float target, float duration);

  std::vector<Ref<SpriteRenderer>> _constellationSprites;
  float _maxConstellationAlpha = 0.8f;

  int _firstCrownStealerDay = -1;
  int _visibleSpriteIndex = -1;
  float _currentAlpha = 0.f;
  TaskHandle _activeAlphaRoutine;
};
