/*
 * Moves an object's local height along a curve, up after it is enabled and down after Deactivate.
 * Both ways stop the running tasks first, so a rise and a sinking never fight over the height.
 * Sinking ends by deactivating the object, and enabling it again starts a new rise.
 */
#include "presentation/scenery/popup.h"

#include "common/scene/managers.h"
#include "common/units/side.h"
#include "realm/dominion.h"

REFLECT(Popup, Component) {
  FIELD(curve);
  FIELD(delay);
  FIELD(duration);
  FIELD(destroyDelay);
  FIELD(destroyDuration);
  FIELD(delayMultipliedByX);
  FIELD(delayByParentX);
}

namespace {

constexpr float RippleSecondsPerUnit = 0.05f;
constexpr float RippleJitter = 0.025f;

}  // namespace

void Popup::OnEnable() {
  StopAllTasks();
  StartTask(SpringUp());
}

void Popup::Deactivate() {
  HasEmerged = false;
  StopAllTasks();
  StartTask(Sink());
}

Task Popup::SpringUp() {
  float wait = delay;
  // At a local x of 4 and the default delay of 0.1 the wait is 0.1 + 4 * 0.05 = 0.3 seconds.
  if (delayMultipliedByX)
    wait += std::abs((delayByParentX ? parent() : object())->localPosition().x) * RippleSecondsPerUnit;
  SetHeight(0.f);
  if (wait > 0.f) co_yield Task::Seconds(wait);
  popupStarted();
  co_yield Move(0.f, 1.f, duration);
  popupCompleted();
  HasEmerged = true;
}

Task Popup::Sink() {
  float wait = destroyDelay;
  if (delayMultipliedByX) {
    const Side side = parent()->localPosition().x > 0.f ? Side::Right : Side::Left;
    const float fromOldBorder = std::abs(Managers::Inst()->dominion->previousExtent[side] - x());
    // Four units from the old border add between 0.1 and 0.3 seconds.
    wait += (RippleSecondsPerUnit + Random::Range(-RippleJitter, RippleJitter)) * fromOldBorder;
  }
  SetHeight(1.f);
  if (wait > 0.f) co_yield Task::Seconds(wait);
  co_yield Move(1.f, 0.f, destroyDuration);
  object()->SetActive(false);
}

Task Popup::Move(float from, float to, float seconds) {
  for (float elapsed = 0.f; elapsed < seconds; elapsed += Time::deltaTime()) {
    SetHeight(Mathf::Lerp(from, to, elapsed / seconds));
    co_yield Task::NextFrame();
  }
  // The loop stops short of the end value, and a duration of zero skips it altogether.
  SetHeight(to);
}

void Popup::SetHeight(float progress) {
  setLocalPosition({localPosition().x, curve.Evaluate(progress), localPosition().z});
}
