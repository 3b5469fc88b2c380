#pragma once

#include "engine/engine.h"

/// Keeps its object on the art's pixel grid, and rounds to that grid for everybody else.
class Dejiggler : public Component {
 public:
  static constexpr float pixelsPerUnit = 32.f;

  static float RoundToPixels(float p) { return Mathf::Round(p * pixelsPerUnit) / pixelsPerUnit; }
  /// Leaves z as it is.
  static Vector3 RoundToPixels(Vector3 p) { return {RoundToPixels(p.x), RoundToPixels(p.y), p.z}; }

  Vector3 rawLocalPosition() const { return _rawLocalPosition; }
  void setRawLocalPosition(Vector3 position);

  void OnCreate() override;

 private:
  Vector3 _rawLocalPosition;
};
