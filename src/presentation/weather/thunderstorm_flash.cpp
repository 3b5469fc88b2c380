/*
 * Brightens the view by animating the alpha of the quad's overlay colour. OnCreate takes the base
 * colour and follows screen changes, Initialize sets strength and timing, and Flash then starts a
 * task that chains the fades. The renderer is enabled only while that task runs its flashes.
 */
#include "presentation/weather/thunderstorm_flash.h"

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/dejiggler.h"
#include "presentation/camera/main_camera.h"

REFLECT(ThunderstormFlash, Component) {}

namespace {

const PropertyId SPOverlay("_Overlay");

}  // namespace

void ThunderstormFlash::OnCreate() {
  _meshRenderer = GetComponent<MeshRenderer>();
  _overlayBaseColor = _meshRenderer->material()->GetColor(SPOverlay);
  CameraMarshaller::Inst()->GetCamera(0)->OnScreenRecalculated.Subscribe(this, &ThunderstormFlash::ResizeQuad);
}

void ThunderstormFlash::ResizeQuad(int width, int) { setLocalScaleX(float(width) / Dejiggler::pixelsPerUnit); }

// The brightness is a fraction of 1 despite its name: 0.8 gives a lowest alpha of 0.2, so the
// overlay is at its faintest when the flash peaks.
void ThunderstormFlash::Initialize(float maxBrightnessPercent, float fadeInDuration, float fadeOutDuration,
                                   float pauseBetweenFlashes) {
  _lowestAlpha = 1.f - maxBrightnessPercent;
  _fadeInDuration = fadeInDuration;
  _fadeOutDuration = fadeOutDuration;
  _pauseBetweenFlashes = pauseBetweenFlashes;
  _initialized = true;
}

void ThunderstormFlash::Flash(int numFlashes) {
  if (!_initialized) {
    Log::Error(
        "Thunderstorm flash called without the proper initialization. Call ThunderstormFlash.Initialize(...) first.");
    return;
  }
  StartTask(Flashes(numFlashes));
}

Task ThunderstormFlash::Flashes(int count) {
  _meshRenderer->setEnabled(true);
  // The pause also follows the last flash, so the renderer is switched off only after it. A count
  // of zero leaves the loop at once.
  for (int flash = 0; flash < count; ++flash) {
    co_yield Fade(1.f, _lowestAlpha, _fadeInDuration);
    co_yield Fade(_lowestAlpha, 1.f, _fadeOutDuration);
    co_yield Task::Seconds(_pauseBetweenFlashes);
  }
  _meshRenderer->setEnabled(false);
}

// Sets the colour before it waits, so the first frame already shows the start value. Fading from 1
// to 0.2 over 0.1 seconds, it reaches 0.6 at 0.05 seconds. A duration of zero skips the loop, and
// with it the division.
Task ThunderstormFlash::Fade(float from, float to, float duration) {
  const Ref<Material> material = _meshRenderer->material();
  for (float elapsed = 0.f; elapsed < duration; elapsed += Time::deltaTime()) {
    material->SetColor(SPOverlay, _overlayBaseColor.WithAlpha(Mathf::Lerp(from, to, elapsed / duration)));
    co_yield Task::NextFrame();
  }
  // The loop ends before the blend factor reaches 1, so the exact end value is set here.
  material->SetColor(SPOverlay, _overlayBaseColor.WithAlpha(to));
}
