#pragma once

#include "engine/animation/animation_id.h"
#include "engine/engine.h"
#include "routine/events/skein_event.h"
#include "routine/handles.h"

class Animator;

/// The parameters of the animators that show button prompts.
struct AnimatorParam {
  static constexpr int ControlScheme = AnimationId("ControlScheme");
  static constexpr int Action = AnimationId("Action");
  static constexpr int Reset = AnimationId("Reset");
  static constexpr int Opened = AnimationId("Opened");
  /// Whose keys a keyboard prompt shows: 0 the first player's, 1 the second's.
  static constexpr int Player = AnimationId("Player");
};

struct AnimationX {
  using TriggerRoutine = ISkein<Ref<Animator>, std::optional<int>, bool, EventRefTo<SkeinTrigger>>;

  static void ResetAllTriggers(Ref<Animator> animator);

  /// Fires a trigger and waits: for `exitTrigger` if there is one, and otherwise until the animator leaves the state
  /// that the trigger led to or, with `exitAtAnimEnd`, has played it once.
  static Routine::Steps TriggerAnimationRoutine(Ref<Animator> animator, std::optional<int> triggerParamID,
                                                bool exitAtAnimEnd, EventRefTo<SkeinTrigger> exitTrigger);
};

/// Turns a clip's event into one that code can listen to.
class AnimationEventBroadcaster : public Component {
 public:
  void BroadcastAnimationEvent() { AnimationEventTriggered(); }

  Event<> AnimationEventTriggered;
};
