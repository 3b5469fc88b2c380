#pragma once

#include "engine/engine.h"

class Animator;

/// Copies one of its fields into an animator parameter every frame, so that a clip can steer another animator.
class AnimParamHelper : public Component {
  REFLECTED

 public:
  enum class ParamType { FLOAT, INT, BOOL, TRIGGER };

  void OnCreate() override;
  void OnUpdate() override;

  int intValue = 0;
  float floatValue = 0.f;
  bool boolValue = false;
  bool triggerValue = false;

 private:
  std::string _name;
  ParamType _type = ParamType::FLOAT;
  Ref<Animator> _animator;
  int _AP_Name = 0;
};
