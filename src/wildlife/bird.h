#pragma once

#include "engine/engine.h"

class Animator;

/// Sits on a shrub and pecks, until it is scared off. Each peer has birds of its own.
class Bird : public Component {
 public:
  void Fly();

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;

 private:
  Task Idle();

  Ref<Animator> _animator;
  bool _flying = false;
  Vector2 _flightSpeed;
};
