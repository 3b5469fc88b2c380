/*
 * Places the crosshair and its four arrows on the hint canvas and switches that canvas on and off.
 * Everything starts hidden, and the end of a game hides the canvas again.
 */
#include "services/input/touch_hints.h"

#include "engine/animation/animator.h"
#include "engine/canvas/canvas.h"
#include "flow/game.h"

REFLECT(TouchHints, Component) {
  FIELD(crosshair);
  FIELD(left);
  FIELD(leftRun);
  FIELD(right);
  FIELD(rightRun);
  FIELD(debugTouchEditor);
}

void TouchHints::OnCreate() {
  FadeCrosshair();
  SetVisible(false);
  if (debugTouchEditor) debugTouchEditor->SetActive(false);
  Game::OnGameEnd.Subscribe(this, &TouchHints::HandleOnGameEnd);
}

Ref<Canvas> TouchHints::canvas() const { return GetComponentInParent<Canvas>(true); }

void TouchHints::SetVisible(bool visible) { canvas()->setEnabled(visible); }

void TouchHints::SetLocalX(Ref<Animator> arrow, float x) {
  arrow->GetComponent<RectTransform>()->anchoredPosition.x = x;
}

void TouchHints::SetDeadzone(float inner, float outer) {
  // Dead zones come in screen pixels but anchors are in canvas units: 50 pixels at a scale of 2
  // put the walking arrow at 25.
  const float scale = canvas()->scaleFactor();
  SetLocalX(right, inner / scale);
  SetLocalX(left, -inner / scale);
  SetLocalX(rightRun, outer / scale);
  SetLocalX(leftRun, -outer / scale);
}

void TouchHints::SetCrosshairPosition(Vector2 screenPoint, int direction, bool gallop) {
  crosshair->object()->SetActive(true);
  crosshair->anchoredPosition = CanvasSpace::Of(*object()).ToLocal(screenPoint);
  // Galloping lights both arrows of a side, walking only the inner one, and direction 0 none.
  left->SetBool("In", direction < 0);
  leftRun->SetBool("In", direction < 0 && gallop);
  right->SetBool("In", direction > 0);
  rightRun->SetBool("In", direction > 0 && gallop);
}

void TouchHints::FadeCrosshair() { crosshair->object()->SetActive(false); }
