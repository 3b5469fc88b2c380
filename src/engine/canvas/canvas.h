#pragma once

#include "engine/canvas/rect_transform.h"

/// The root of a piece of interface. It covers the screen and draws what is below it over the finished frame, parents
/// first and siblings in order. Disabling it hides all that.
class Canvas : public Component {
 public:
  /// A higher one is drawn later.
  int sortingOrder = 0;

  /// Screen pixels to a canvas unit.
  float scaleFactor() const;
  CanvasSpace space() const;

  /// The topmost object at a screen point that takes or blocks the pointer.
  static Ref<SceneObject> Raycast(Vector2 point);

  void OnEnable() override;
  void OnDisable() override;
};

/// Sizes its canvas so that at least the reference resolution fits on the screen.
class CanvasScaler : public Component {
 public:
  Vector2 referenceResolution{426.f, 240.f};
  /// Keeps pixel art sharp, at the price of a wider margin on some screens.
  bool wholeSteps = true;

  float scaleFactor() const;
};

/// Hides whatever its children draw outside its rectangle.
class RectMask : public Component {};
