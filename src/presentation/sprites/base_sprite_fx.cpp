/*
 * Runs timed effects on the alpha, overlay and recolours of a picture whose renderer and materials
 * a subclass supplies. The public calls start tasks through Restart, which first stops the task in
 * the same slot, and the tasks write through the ordinary setters on each step. Overlay and
 * outline move the picture between its shared and its instanced material; a recolour or a set
 * ambient response ends that return to the shared one.
 */
#include "presentation/sprites/base_sprite_fx.h"

#include "common/scene/pool.h"
#include "engine/render/material.h"

REFLECT(BaseSpriteFX, Component) {}
ENUM_NAMES(BaseSpriteFX::EndAction, None, Deactivate, Destroy);

namespace {

const PropertyId SPRecolorA("_RecolorA"), SPRecolorB("_RecolorB"), SPRecolorC("_RecolorC"), SPOverlay("_Overlay"),
    SPAmbientResponse("_AmbientResponse"), SPOutlineColor("_OutlineColor");

constexpr int BlinkTimes = 10;
constexpr float BlinkPhaseSeconds = 0.1f;
constexpr float GlowFadeSeconds = 2.f;

}  // namespace

void BaseSpriteFX::Initialise() {
  // The flag is set before PseudoAwake runs, so a setter called from there does not start the
  // set-up again.
  if (std::exchange(_hasInitialised, true)) return;
  PseudoAwake();
  _originalAlpha = alpha();
}

void BaseSpriteFX::OnDisable() {
  StopTask(_fadeRoutine);
  StopTask(_overlayRoutine);
  setAlpha(_originalAlpha);
  // An alpha of 0 also puts the shared material back, unless the picture has been recoloured.
  setOverlayAlpha(0.f);
  _endAction = EndAction::None;
}

// Marks the picture before handing out the material, so that clearing an overlay or outline later
// does not swap the material away and lose the colour.
Material& BaseSpriteFX::Deviate() {
  Initialise();
  _deviatesFromSharedMaterial = true;
  return *WritableMaterial();
}

void BaseSpriteFX::setRecolorA(Color color) { Deviate().SetColor(SPRecolorA, _recolorA = color); }

void BaseSpriteFX::setRecolorB(Color color) { Deviate().SetColor(SPRecolorB, _recolorB = color); }

void BaseSpriteFX::setRecolorC(Color color) { Deviate().SetColor(SPRecolorC, _recolorC = color); }

float BaseSpriteFX::ambientResponse() {
  Initialise();
  return WritableMaterial()->GetFloat(SPAmbientResponse);
}

void BaseSpriteFX::setAmbientResponse(float response) { Deviate().SetFloat(SPAmbientResponse, response); }

void BaseSpriteFX::setOverlay(Color color) { ShowWhileVisible(SPOverlay, _overlay = color); }

void BaseSpriteFX::setOutline(Color color) { ShowWhileVisible(SPOutlineColor, _outline = color); }

void BaseSpriteFX::ShowWhileVisible(PropertyId property, Color color) {
  Initialise();
  if (color.a == 0.f && !_deviatesFromSharedMaterial) {
    // Cleared there too, or it would show again the next time that the material is put on.
    if (_instancedMaterial) _instancedMaterial->SetColor(property, color);
    return ResetSharedMaterial();
  }
  // Puts on the instance kept from an earlier effect, if there is one, before asking for the
  // writable material; otherwise the request would be made with the shared one still on.
  SetInstancedMaterial();
  _instancedMaterial = WritableMaterial();
  _instancedMaterial->SetColor(property, color);
}

void BaseSpriteFX::SetInstancedMaterial() {
  if (_instancedMaterial) UseMaterial(_instancedMaterial);
}

// On an inactive object the old task is stopped but the new one never starts, so a fade requested
// there does not reach its end action either.
void BaseSpriteFX::Restart(TaskHandle& slot, Task effect) {
  StopTask(slot);
  if (activeInHierarchy()) slot = StartTask(std::move(effect));
}

void BaseSpriteFX::FadeIn(float duration) {
  Initialise();
  FadeTo(duration, _originalAlpha);
}

// Unlike FadeIn, this does not activate the object, which must be active already for the fade to
// run.
void BaseSpriteFX::FadeInFromTransparent(float duration) {
  Initialise();
  setAlpha(0.f);
  FadeInternal(duration, _originalAlpha, EndAction::None);
}

void BaseSpriteFX::FadeTo(float duration, float targetAlpha) {
  object()->SetActive(true);
  FadeInternal(duration, targetAlpha, EndAction::None);
}

void BaseSpriteFX::FadeOut(float duration, EndAction endAction) { FadeInternal(duration, 0.f, endAction); }

void BaseSpriteFX::FadeInternal(float duration, float targetAlpha, EndAction endAction) {
  // Relies on the order of the enum: replacing a Deactivate fade by one with None is logged, but
  // the new end action still takes over.
  if (_fadeRoutine && endAction < _endAction) {
    Log::Error(
        "Tried to fadeout while already running a fadeout with end action {0}, object: {1} may not deactivate / "
        "despawn properly!",
        _endAction, name());
  }
  _endAction = endAction;
  Restart(_fadeRoutine, FadeRoutine(duration, targetAlpha));
}

// The end action is read from the field when the fade is over, not when it starts, so a recolour
// tween begun meanwhile can cancel it. A duration of 0 skips the loop, and with it the division,
// and goes straight to the target.
Task BaseSpriteFX::FadeRoutine(float duration, float targetAlpha) {
  const float startAlpha = alpha();
  for (float elapsed = 0.f; elapsed < duration;) {
    setAlpha(Mathf::Lerp(startAlpha, targetAlpha, elapsed / duration));
    elapsed += Time::deltaTime();
    co_yield Task::NextFrame();
  }
  setAlpha(targetAlpha);
  if (_endAction == EndAction::Deactivate) {
    object()->SetActive(false);
  } else if (_endAction == EndAction::Destroy) {
    Pool::DespawnOrDestroy(object());
  }
}

void BaseSpriteFX::LerpColorATo(Color targetColor, float duration) {
  _endAction = EndAction::None;
  Restart(_lerpColorARoutine, LerpColorRoutine(&BaseSpriteFX::setRecolorA, _recolorA, targetColor, duration));
}

void BaseSpriteFX::LerpColorBTo(Color targetColor, float duration) {
  _endAction = EndAction::None;
  Restart(_lerpColorBRoutine, LerpColorRoutine(&BaseSpriteFX::setRecolorB, _recolorB, targetColor, duration));
}

// Takes the setter as a parameter, so both recolours share it. The start colour is a copy, because
// the setter overwrites the stored colour on each step; a tween that replaces another begins at
// the colour reached so far.
Task BaseSpriteFX::LerpColorRoutine(void (BaseSpriteFX::*set)(Color), Color from, Color to, float duration) {
  for (float elapsed = 0.f; elapsed < duration;) {
    (this->*set)(Color::Lerp(from, to, elapsed / duration));
    elapsed += Time::deltaTime();
    co_yield Task::NextFrame();
  }
  (this->*set)(to);
}

void BaseSpriteFX::FlashOverlay(Color color, float duration, bool unscaledTime) {
  StopTask(_overlayRoutine);
  // Stricter than the test in Restart: a disabled component on an active object starts no flash,
  // though its running overlay effect has been stopped.
  if (isActiveAndEnabled()) Restart(_overlayRoutine, FlashRoutine(duration, color, unscaledTime));
}

void BaseSpriteFX::FlashOverlay(float maxAlpha, float duration, Color color) {
  FlashOverlay(color.WithAlpha(maxAlpha), duration);
}

Task BaseSpriteFX::FlashRoutine(float duration, Color color, bool unscaledTime) {
  setOverlay(color);
  for (float remaining = duration; remaining > 0.f;) {
    remaining -= unscaledTime ? Time::realDeltaTime() : Time::deltaTime();
    // Falls in a straight line: with an alpha of 0.8 and 0.3 of 0.4 seconds left, the overlay is
    // at 0.6.
    setOverlayAlpha(color.a * remaining / duration);
    co_yield Task::NextFrame();
  }
  setOverlayAlpha(0.f);
}

void BaseSpriteFX::FadeOverlay(Color color, float duration) {
  Restart(_overlayRoutine, FadeOverlayRoutine(duration, color));
}

Task BaseSpriteFX::FadeOverlayRoutine(float duration, Color color) {
  setOverlay(color.WithAlpha(0.f));
  for (float elapsed = 0.f; elapsed < duration;) {
    elapsed += Time::deltaTime();
    setOverlayAlpha(elapsed * color.a / duration);
    co_yield Task::NextFrame();
  }
  // The last step can run past the duration, so the exact alpha is set here.
  setOverlayAlpha(color.a);
}

void BaseSpriteFX::BlinkOverlay(Color overlayColor) { Restart(_overlayRoutine, BlinkRoutine(overlayColor)); }

Task BaseSpriteFX::BlinkRoutine(Color overlayColor) {
  // Ten blinks of 0.1 seconds on and 0.1 off take about 2 seconds.
  for (int blink = 0; blink < BlinkTimes; ++blink) {
    setOverlay(overlayColor);
    co_yield Task::Seconds(BlinkPhaseSeconds);
    setOverlayAlpha(0.f);
    co_yield Task::Seconds(BlinkPhaseSeconds);
  }
}

void BaseSpriteFX::GlowOverlay(Color overlayColor, float duration) {
  Restart(_overlayRoutine, GlowRoutine(overlayColor, duration));
}

Task BaseSpriteFX::GlowRoutine(Color overlayColor, float duration) {
  setOverlay(overlayColor);
  for (float elapsed = 0.f; elapsed < duration; elapsed += Time::deltaTime()) {
    // For a colour with alpha 1 the pulse swings from 0.5 at the start of each second to 1 in its
    // middle. The factor on the next line stays at 1 until two seconds are left; with one second
    // left it halves the pulse.
    const float pulse = overlayColor.a - std::abs(std::fmod(elapsed, 1.f) - 0.5f);
    setOverlayAlpha(Mathf::Clamp01((duration - elapsed) / GlowFadeSeconds) * pulse);
    co_yield Task::NextFrame();
  }
  setOverlayAlpha(0.f);
}
