#pragma once

#include "engine/engine.h"

class RectTransform;

/// Keeps the active children of its object arranged, by writing their RectTransforms.
class Layout : public Component {
 public:
  /// Runs in every frame, drawn or not, once the frame's hooks are done, and ahead of drawing, pointing and navigating;
  /// call it to read the result sooner.
  static void ArrangeAll();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  virtual void Arrange() = 0;
  std::vector<Ref<RectTransform>> ArrangedChildren() const;
};

/// Lines children up from the top down, or from left to right. Across that direction they keep their own placing.
class StackLayout : public Layout {
 public:
  bool horizontal = false;
  float spacing = 0.f;
  /// Kept free at both ends.
  float padding = 0.f;
  /// The share of the spare room that goes before the first child.
  float alignment = 0.5f;
  /// Makes its own rectangle exactly as long as the children need.
  bool fitToContent = false;

 protected:
  void Arrange() override;

 private:
  float LengthOf(RectTransform& child) const;
};

/// Fills rows of equal cells from the top left.
class GridLayout : public Layout {
 public:
  Vector2 cellSize{100.f, 16.f};
  Vector2 spacing{0.f};
  /// 0 takes as many as fit.
  int columns = 0;

 protected:
  void Arrange() override;
};

/// Tells the layout above how to treat this object.
class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  /// In a vertical stack; a negative one leaves the height as it is.
  float preferredHeight = -1.f;
};
