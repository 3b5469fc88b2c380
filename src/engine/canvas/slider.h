#pragma once

#include "engine/canvas/selectable.h"

class Image;

/// A number between two limits, shown as a bar that fills from the left.
class Slider : public Selectable {
 public:
  float minValue = 0.f;
  float maxValue = 1.f;
  /// Set by code, it tells nobody.
  float value = 0.f;
  /// An image of the Filled type.
  Ref<Image> fill;

  /// The MethodBinding that content writes as `onValueChanged`.
  std::string changeMethod;
  Event<float> onValueChanged;

  void OnLateUpdate() override;
  void OnPointerDown(const PointerEvent& pointer) override;
  bool takesDrags() const override { return true; }
  void OnDrag(const PointerEvent& pointer) override;
  void OnMove(MoveDirection direction) override;

 private:
  float fraction() const { return Mathf::InverseLerp(minValue, maxValue, value); }
  void SlideTo(float newFraction);
};
