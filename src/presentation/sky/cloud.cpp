/*
 * Fades one cloud in and out, and ages and repaints it when its controller calls DoUpdate.
 * OnEnable restarts the age and clears the alpha, so a reused cloud begins like a new one. The
 * fade tasks change only _alpha, which UpdateColor multiplies into the colour.
 */
#include "presentation/sky/cloud.h"

#include "engine/render/sprite_renderer.h"
#include "presentation/sky/cloud_controller.h"

REFLECT(Cloud, Component) {
  FIELD(lifetime);
  FIELD(fadeTime);
  FIELD(verticalMotion);
  FIELD(highlightIntensity);
  FIELD(_highlightRenderer);
}

void Cloud::OnEnable() {
  _base = GetComponent<SpriteRenderer>();
  _alpha = 0.f;
  UpdateColor(Color::clear);
  creationTime = lastUpdate = Time::time();
}

void Cloud::OnDisable() {
  if (cloudController) cloudController->CloudDeactivated(this);
}

void Cloud::FadeIn() {
  object()->SetActive(true);
  alive = true;
  StopTask(_fade);
  _fade = StartTask(Fade(0.f, 1.f));
}

void Cloud::FadeOut() {
  alive = false;
  StopTask(_fade);
  // Starts from the present alpha, so a cloud still fading in does not jump to full.
  _fade = StartTask(Fade(_alpha, 0.f));
}

Task Cloud::Fade(float from, float to) {
  const float start = Time::time();
  do {
    // Waiting first keeps the deactivation below out of the controller's loop over its clouds,
    // whose list it changes.
    co_yield Task::NextFrame();
    _alpha = Mathf::Lerp(from, to, (Time::time() - start) / fadeTime);
  } while (Time::time() - start < fadeTime);
  if (!alive) object()->SetActive(false);
}

void Cloud::DoUpdate(Color baseColor) {
  const float now = Time::time();
  if (alive && now > creationTime + lifetime) FadeOut();
  // Painted even out of sight, or it would slide into view in the colours of hours ago.
  UpdateColor(baseColor);
  if (!_base->isVisible()) return;
  if (verticalMotion != 0.f) {
    // With a positive verticalMotion, a quarter of the way through its life the factor is 0.25 -
    // 0.5 = -0.25 and the cloud rises; at three quarters it is 0.25 and it sinks.
    const float sinking = ((now - creationTime) / lifetime - 0.5f) * verticalMotion * (now - lastUpdate);
    setLocalPosition(localPosition() - Vector3(0.f, sinking, 0.f));
  }
  lastUpdate = now;
}

void Cloud::UpdateColor(Color baseColor) {
  _base->color = baseColor.WithAlpha(baseColor.a * _alpha);
  if (_highlightRenderer) _highlightRenderer->setAlpha(_base->alpha() * highlightIntensity);
}
