/*
 * Writes the field picked by _type into the animator parameter called _name on each update. The
 * name is hashed once, in OnCreate, so changing it later has no effect.
 */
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
  _AP_Name = Animator::StringToHash(_name);
  _animator = GetComponent<Animator>();
}

void AnimParamHelper::OnUpdate() {
  switch (_type) {
    case ParamType::FLOAT: return _animator->SetFloat(_AP_Name, floatValue);
    case ParamType::INT: return _animator->SetInteger(_AP_Name, intValue);
    case ParamType::BOOL: return _animator->SetBool(_AP_Name, boolValue);
    case ParamType::TRIGGER:
      // The flag is cleared as it is read, so setting it once fires the trigger once.
      if (std::exchange(triggerValue, false)) _animator->SetTrigger(_AP_Name);
  }
}
