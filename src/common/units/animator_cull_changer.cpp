/*
 * Applies the target culling mode once, after a fixed wait, to the animator that OnStart looks up
 * beforehand.
 */
#include "common/units/animator_cull_changer.h"

#include "engine/engine.h"

REFLECT(AnimatorCullChanger, Component) { FIELD(targetCullMode); }

void AnimatorCullChanger::OnStart() {
  selfCompRef = GetComponent<Animator>();
  StartTask(ChangeMode());
}

Task AnimatorCullChanger::ChangeMode() {
  co_yield Task::Seconds(fixedWait);
  selfCompRef->cullingMode = targetCullMode;
}
