#pragma once

#include "presentation/blend/blender_reference.h"

class Material;
class SpriteRenderer;

/// The sun or the moon of one view, on its way across the sky by the game's clock.
class CelestialBody : public Component {
  REFLECTED

 public:
  enum class CelestialBodyType { Moon, Sun };
  enum class TimeOfDayEvent { DayStart, NightStart };
  enum class TimeOfDayOffset { Before, After };

  static constexpr int totalMoonStates = 7;

  /// 0 to 1 between `left` and `right`, and 1 to 2 for the rest of a cycle of length `divisor`.
  static float CircularInterval(float t, float left, float right, float divisor);
  static float CalculateOffsetTimeOfDay(TimeOfDayEvent event, TimeOfDayOffset direction, float offset);

  /// Takes the phase from the day of the reign.
  void InitializeMoon();
  void IncrementMoonPhase();
  void SwapLunarMaterials(Ref<Material> swapMat, bool setBloodMoon);

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;

  CelestialBodyType celestialBodyType = CelestialBodyType::Moon;
  BlenderColorReference tintColor, glowColor, skyTopColor, skyBottomColor;
  Ref<Material> moonMaterial, bloodMoonMaterial;

 private:
  Task InitializeMoonSoon();
  /// False while it waits below the horizon.
  bool Travel();
  void PaintMoon();
  void PaintGlow(Color color);

  float _updatesAt = 0.f;  // the hour after which it takes a new day's times
  float _risesOffset = 0.f, _setsOffset = 0.f;
  TimeOfDayOffset _risesTime{}, _setsTime{};
  TimeOfDayEvent _risesEvent{}, _setsEvent{};

  Vector2 orbitScale, orbitCenter;
  float _risesAt = 0.f, _setsAt = 0.f;
  int _lastUpdatedDay = -1;
  bool _placedBelowHorizon = false;  // placed for an hour between setting and rising, and held there since
  int curDay = 0;                    // when the phase last changed direction
  bool isBloodMoon = false;

  Ref<SpriteRenderer> _renderer;
  std::vector<Ref<SpriteRenderer>> _glowRenderers;
  int cachedCameraId = -1;
};
