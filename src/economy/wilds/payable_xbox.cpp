/*
 * Paying starts a one-way sequence that runs frame by frame: the logo glows, the debris crumbles,
 * the controller appears and bobs for FloatSeconds, and then the whole object is destroyed.
 */
#include "economy/wilds/payable_xbox.h"

#include "presentation/scenery/debris_group.h"
#include "presentation/sprites/sprite_renderer_fx.h"

REFLECT(PayableXbox, Payable) {
  FIELD(controller);
  FIELD(logo);
  FIELD(glowCurve);
  FIELD(glowDuration);
}

namespace {

constexpr float FloatSeconds = 60.f;
constexpr float BobPace = 1.5f;
constexpr float BobHeight = 3.f * 0.03125f;  // three pixels

}  // namespace

void PayableXbox::Pay() {
  StartTask(Reveal());
  paid = true;
}

Task PayableXbox::Reveal() {
  for (float elapsed = 0.f; elapsed < glowDuration; elapsed += Time::deltaTime()) {
    if (logo) logo->setAlpha(glowCurve.Evaluate(elapsed / glowDuration));
    co_yield Task::NextFrame();
  }
  if (const Ref<DebrisGroup> debris = GetComponentInChildren<DebrisGroup>(true)) debris->CrumblePercentage(1.f);
  if (controller) controller->SetActive(true);
  for (float t = 0.f; t < FloatSeconds; t += Time::deltaTime()) {
    if (controller) {
      // Only y is replaced, so the pad bobs around local height 0; one full bob takes 2π / 1.5,
      // about 4.2 seconds.
      const Vector3 at = controller->localPosition();
      controller->setLocalPosition({at.x, std::sin(BobPace * t) * BobHeight, at.z});
    }
    co_yield Task::NextFrame();
  }
  Destroy(object());
}
