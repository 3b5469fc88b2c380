/*
 * Registers with the current snow controller while enabled, so that it can set the animator's
 * winter flag. Where there is no controller, both registration calls are skipped.
 */
#include "presentation/weather/snow_animate.h"

#include "engine/animation/animator.h"
#include "presentation/weather/snow_controller.h"

REFLECT(SnowAnimate, Component) {}

void SnowAnimate::SetWinterTransition(bool value) {
  constexpr int APWinter = Animator::StringToHash("Winter");
  GetComponent<Animator>()->SetBool(APWinter, value);
}

void SnowAnimate::OnEnable() {
  if (const auto controller = SnowController::Current()) controller->AddAnimatedSnow(this);
}

void SnowAnimate::OnDisable() {
  if (const auto controller = SnowController::Current()) controller->RemoveAnimatedSnow(this);
}
