/*
 * Fires animator triggers from a routine and holds that routine until a chosen event happens or
 * the animator moves on.
 */
#include "common/units/animation_x.h"

#include "engine/animation/animator.h"
#include "routine/routine.h"

REFLECT(AnimationEventBroadcaster, Component) { METHOD(BroadcastAnimationEvent); }

void AnimationX::ResetAllTriggers(Ref<Animator> animator) { animator->ResetAllTriggers(); }

ROUTINE(AnimationX::TriggerAnimationRoutine).Slots("animator", "triggerParamID", "exitAtAnimEnd", "exitTrigger");
Routine::Steps AnimationX::TriggerAnimationRoutine(Ref<Animator> animator, std::optional<int> triggerParamID,
                                                   bool exitAtAnimEnd, EventRefTo<SkeinTrigger> exitTrigger) {
  constexpr int kFramesToEnterState = 2;
  if (triggerParamID) animator->SetTrigger(*triggerParamID);
  // The state hash is read only after this wait. Read at once, it could still be that of the state
  // being left, and the change into the triggered state would end the wait.
  co_yield Wait::For().Updates(kFramesToEnterState);

  if (exitTrigger) {
    co_yield Wait::Until().Happening(*exitTrigger);
    co_return;
  }
  if (!animator) co_return;
  const int stateNameHash = animator->GetCurrentStateInfo().shortNameHash;
  co_yield Wait::Until().True([&] {
    // The animator can be destroyed while the routine waits, which counts as an end.
    if (!animator) return true;
    const AnimatorStateInfo state = animator->GetCurrentStateInfo();
    return state.shortNameHash != stateNameHash || (exitAtAnimEnd && state.normalizedTime >= 1.f);
  });
}
