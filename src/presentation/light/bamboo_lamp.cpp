/*
 * One routine waits for dark, fades the lamp up, waits for day and fades it down. The sprite's
 * alpha is the only record of how far a fade has got, and the light's intensity follows it.
 */
#include "presentation/light/bamboo_lamp.h"

#include "engine/render/light.h"
#include "presentation/blend/blender.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "routine/routine.h"

REFLECT(BambooLamp, Component) { FIELD(targetIntensity); }

namespace {

constexpr float FadeSeconds = 5.f;

}  // namespace

void BambooLamp::OnStart() {
  renderFX = GetComponent<SpriteRendererFX>();
  _lightRef = GetComponentInChildren<Light>();
  // The full intensity is read before the routine starts, since fading overwrites it on the light.
  if (_lightRef) targetIntensity = _lightRef->intensity;
  behaviour = Skein::Create<&BambooLamp::Behaviour>(this, {.startNow = true});
}

bool BambooLamp::IsDaytime() const { return !Blender::ShouldLightsBeOn(position()); }

void BambooLamp::SetLightActive(bool active) {
  if (_lightRef) _lightRef->object()->SetActive(active);
}

ROUTINE(BambooLamp::Behaviour);
Routine::Steps BambooLamp::Behaviour() {
  if (IsDaytime()) {
    SetLightActive(false);
    // Held dark against whatever fades the new building in.
    for (const float until = Time::time() + FadeSeconds; Time::time() < until;) {
      renderFX->setAlpha(0.f);
      co_yield Wait::ForLateUpdate;
    }
  }

  while (enabled()) {
    co_yield Wait::Until().False([this] { return IsDaytime(); }, {.allowPreMetNow = true});
    SetLightActive(true);
    co_yield Fade(true);

    co_yield Wait::Until().True([this] { return IsDaytime(); });
    co_yield Fade(false);
    // Fade also returns when darkness falls again midway; the light then stays active for the next
    // round to brighten.
    if (IsDaytime()) SetLightActive(false);
  }
}

// Carries on from the brightness that it has, and gives up if the light outside changes back.
Routine::Steps BambooLamp::Fade(bool lightUp) {
  const float target = lightUp ? 1.f : 0.f;
  // Lighting up goes on only while it is dark, and going out only while it is day.
  while (IsDaytime() != lightUp) {
    // A whole fade takes five seconds; one that resumes at alpha 0.4 reaches 1 in three.
    renderFX->setAlpha(Mathf::MoveTowards(renderFX->alpha(), target, Time::deltaTime() / FadeSeconds));
    if (_lightRef) _lightRef->intensity = renderFX->alpha() * targetIntensity;
    if (renderFX->alpha() == target) break;
    co_yield Wait::ForUpdate;
  }
}
