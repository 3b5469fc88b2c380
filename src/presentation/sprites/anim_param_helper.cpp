#include "presentation/sprites/anim_param_helper.h"

#include "engine/animation/animator.h"

ENUM_NAMES(AnimParamHelper::ParamType, FLOAT, INT, BOOL, TRIGGER);

REFLECT(AnimParamHelper, Component) {
  FIELD(_name);
  FIELD(_type);
  FIELD(intValue);
  FIELD(floatValue);
  FIELD(boolValue);
  FIELD(triggerValue);
}

void AnimParamHelper::OnCreate() {
  _nameHash = Animator::StringToHash(_name);
  _animator = GetComponent<Animator>();
}

void AnimParamHelper::OnUpdate() {
  switch (_type) {
    case ParamType::FLOAT: return _animator->SetFloat(_nameHash, floatValue);
    case ParamType::INT: return _animator->SetInteger(_nameHash, intValue);
    case ParamType::BOOL: return _animator->SetBool(_nameHash, boolValue);
    case ParamType::TRIGGER:
      if (std::exchange(triggerValue, false)) _animator->SetTrigger(_nameHash);
  }
}
