#pragma once

#include "engine/engine.h"

class Animator;
class Canvas;
class RectTransform;

/// Shows a crosshair where the steering finger landed, with arrows at the distances that walk and gallop.
class TouchHints : public Component {
 public:
  Ref<RectTransform> crosshair;
  Ref<Animator> left;
  Ref<Animator> leftRun;
  Ref<Animator> right;
  Ref<Animator> rightRun;
  Ref<SceneObject> debugTouchEditor;

  void SetVisible(bool visible);
  /// In screen pixels.
  void SetDeadzone(float inner, float outer);
  /// `direction` is -1, 0 or 1.
  void SetCrosshairPosition(Vector2 screenPoint, int direction, bool gallop);
  void FadeCrosshair();
  void HandleOnGameEnd() { SetVisible(false); }

  void OnCreate() override;

 private:
  static void SetLocalX(Ref<Animator> arrow, float x);
  Ref<Canvas> canvas() const;
};
