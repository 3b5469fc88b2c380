#pragma once

#include "engine/engine.h"

class Flame;
class Light;
class Rigidbody;
class SpriteRenderer;

/// A torch, brazier or camp fire: a flame, a flickering light and a streak on the water.
class Fire : public Component {
  REFLECTED

 public:
  static constexpr float GlowBaseScale = 3.f;
  static constexpr float MoveWindMultiplier = 0.2f;
  static constexpr float FlickerInterval = 0.15f;
  static constexpr float FireNightDelay = 5.f;

  void StartFire();
  void StopFire();
  bool isBurning() const { return bool(_slowUpdateTask); }

  /// Width and height in units; it picks the flame and the light's strength.
  Vector2 size() const { return _size; }
  void setSize(Vector2 size);
  /// Otherwise a glow sprite stands in for the light.
  bool useRealLight() const { return _useRealLight; }
  void setUseRealLight(bool useRealLight);
  Ref<Light> light() const { return _light; }
  /// The carrier whose speed bends the flames.
  void SetRigidBodyForMotion(Ref<Rigidbody> body) { _parentRigidbody = body; }

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

  bool burnsAtNightOnly = false;
  bool autoStart = true;
  float intensityMultiplier = 1.f;

  std::vector<Ref<Flame>> flamePrefabs;
  float strength = 0.f;
  Curve sizeToStrengthCurve;
  Curve intensityCurve, rangeCurve, zCurve;  ///< By strength.
  Curve ambientIntensity;                    ///< How much it flickers, by daylight.

 private:
  bool IsOutForTheDay() const;
  void HandleOnDayStart();
  void HandleOnDayEnd();
  void CreateFlames();
  void DestroyFlames();
  Task DelayLight();
  Task SlowUpdate();
  float Daylight() const;
  void Flicker();

  Ref<SceneObject> _reflection;
  Ref<Light> _light;
  Ref<SpriteRenderer> _glowSprite;
  Vector2 _size;
  bool _useRealLight = true;

  std::vector<Ref<Flame>> _flames;
  Ref<Rigidbody> _parentRigidbody;
  TaskHandle _slowUpdateTask;
  float _intensityBonus = 0.f;
  float _intensityFadeIn = 0.f;
  int cachedPlayerId = -1;  // who carries it
};
