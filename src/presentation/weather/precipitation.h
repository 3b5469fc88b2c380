#pragma once

#include "engine/engine.h"

class ParticleSystem;

/// The rain or snowfall of one view: as thick as the blend says, and slanted by the wind.
class Precipitation : public Component {
  REFLECTED

 public:
  enum class Type { Rain, Snow };

  static constexpr float DEADZONE = 0.1f;
  static constexpr float WIND_SPEED_MULTIPLIER = 20.f;

  void ResizeQuad() { UpdateScatterSize(); }
  void UpdateScatterSize();
  void OnP2JoinLeave(bool joined);

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  float sidePadding = 5.f;

 private:
  Type _type = Type::Rain;
  Ref<ParticleSystem> _particles;
};
