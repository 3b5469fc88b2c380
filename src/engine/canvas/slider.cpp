#include "engine/canvas/slider.h"

#include "engine/canvas/image.h"
#include "engine/canvas/method_binding.h"
#include "engine/canvas/rect_transform.h"

REFLECT(Slider, Selectable) {
  FIELD(minValue);
  FIELD(maxValue);
  FIELD(value);
  FIELD(fill);
  FIELD(changeMethod).Named("onValueChanged");
}

namespace {

constexpr float KeyStep = 0.1f;

}  // namespace

void Slider::OnLateUpdate() {
  Selectable::OnLateUpdate();
  if (fill) fill->fillAmount = fraction();
}

void Slider::OnPointerDown(const PointerEvent& pointer) {
  Selectable::OnPointerDown(pointer);
  OnDrag(pointer);
}

void Slider::OnDrag(const PointerEvent& pointer) {
  const CanvasSpace space = CanvasSpace::Of(*object());
  SlideTo(Mathf::InverseLerp(space.rect.xMin(), space.rect.xMax(), space.ToLocal(pointer.position).x));
}

void Slider::OnMove(MoveDirection direction) {
  if (direction == MoveDirection::Left) return SlideTo(fraction() - KeyStep);
  if (direction == MoveDirection::Right) return SlideTo(fraction() + KeyStep);
  Selectable::OnMove(direction);
}

void Slider::SlideTo(float newFraction) {
  const float newValue = Mathf::Lerp(minValue, maxValue, newFraction);
  if (!IsInteractable() || newValue == value) return;
  value = newValue;
  MethodBinding::Call(changeMethod, *this, Format("{0}", value));
  onValueChanged(value);
}
