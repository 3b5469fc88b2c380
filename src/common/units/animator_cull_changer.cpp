#include "common/units/animator_cull_changer.h"

#include "engine/engine.h"

REFLECT(AnimatorCullChanger, Component) { FIELD(targetCullMode); }

Task AnimatorCullChanger::ChangeMode() {
  constexpr float fixedWait = 0.5f;
  co_yield Task::Seconds(fixedWait);
  GetComponent<Animator>()->cullingMode = targetCullMode;
}
