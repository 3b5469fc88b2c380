#pragma once

#include "engine/fields/type_info.h"

class Animator;
struct AnimatorStateInfo;

/// Behaviour attached to an animator state under `hooks`. Each visit of the state works on a fresh copy.
class StateHook : public Record {
 public:
  virtual void OnStateEnter(Ref<Animator>, const AnimatorStateInfo&) {}
  virtual void OnStateUpdate(Ref<Animator>, const AnimatorStateInfo&) {}
  virtual void OnStateExit(Ref<Animator>, const AnimatorStateInfo&) {}
};
