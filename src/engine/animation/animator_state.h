#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/animation/state_hook.h"
#include "engine/animation/transition_condition.h"

struct AnimatorTransition {
  int target = 0;
  /// The transition is taken as soon as one of these holds.
  std::vector<TransitionCondition> alternatives;
};

/// One state of an AnimatorController.
struct AnimatorState {
  std::string name;
  int nameHash = 0;
  AnimationClip clip;
  float speed = 1.f;
  int speedParameter = -1;  ///< The index of a parameter that gives the speed instead.
  std::vector<AnimatorTransition> transitions;
  std::vector<std::shared_ptr<StateHook>> hooks;
};
