/*
 * Burns with a flame chosen by size and lights its surroundings with either a real light or a glow
 * sprite. StartFire runs two tasks side by side: DelayLight only raises the fade-in factor, while
 * SlowUpdate passes the wind to the flames and has Flicker turn that factor, the strength and the
 * daylight into brightness. StopFire ends both. Fires for the night only also follow the realm's
 * day events after a random delay.
 */
#include "presentation/light/fire.h"

#include "common/scene/managers.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/player.h"
#include "presentation/blend/blender.h"
#include "presentation/light/flame.h"
#include "presentation/light/light_faker.h"
#include "realm/dominion.h"
#include "world/world.h"

REFLECT(Fire, Component) {
  FIELD(burnsAtNightOnly);
  FIELD(autoStart);
  FIELD(flamePrefabs);
  FIELD(strength);
  FIELD(sizeToStrengthCurve);
  FIELD(intensityCurve);
  FIELD(rangeCurve);
  FIELD(zCurve);
  FIELD(ambientIntensity);
  FIELD(_reflection);
  FIELD(_light);
  FIELD(_glowSprite);
  FIELD(_size);
  FIELD(_useRealLight);
}

namespace {

constexpr float ReflectionPadding = 0.75f;
constexpr float DarkSeconds = 1.f, BrightenSeconds = 1.f;
constexpr float FlickerStep = 0.3f, FlickerDamping = 0.8f;
constexpr float GlowAlpha = 0.4f;

}  // namespace

void Fire::OnCreate() {
  if (const auto carrier = GetComponentInParent<Player>(true)) cachedPlayerId = carrier->playerId;
  setSize(_size);
  setUseRealLight(_useRealLight);
}

void Fire::OnEnable() {
  // autoStart is not looked at here but in OnStart, which puts out a fire that should not begin by
  // itself.
  if (!IsOutForTheDay()) StartFire();
  if (const auto lights = LightFaker::Current()) lights->RegisterNewLight(_light);
}

void Fire::OnStart() {
  if (burnsAtNightOnly) {
    Managers::Inst()->dominion->OnDayStart.Subscribe(this, &Fire::HandleOnDayStart);
    Managers::Inst()->dominion->OnDayEnd.Subscribe(this, &Fire::HandleOnDayEnd);
  }
  autoStart && !IsOutForTheDay() ? StartFire() : StopFire();
}

void Fire::OnDisable() {
  StopFire();
  if (const auto lights = LightFaker::Current()) lights->DeregisterLight(_light);
}

bool Fire::IsOutForTheDay() const { return burnsAtNightOnly && Managers::Inst()->dominion->isDaytime; }

void Fire::HandleOnDayStart() {
  CallAfter(Random::Range(0.f, FireNightDelay), [this] { StopFire(); });
}

void Fire::HandleOnDayEnd() {
  CallAfter(Random::Range(0.f, FireNightDelay), [this] { StartFire(); });
}

void Fire::setSize(Vector2 size) {
  _size = size;
  // Strength follows the diagonal of the size, so 3 by 4 is looked up on the curve as 5.
  strength = sizeToStrengthCurve.Evaluate(glm::length(size));
  if (_reflection) _reflection->setLocalScale({size.x + ReflectionPadding, 1.f, 1.f});
  CreateFlames();
}

void Fire::setUseRealLight(bool useRealLight) {
  _useRealLight = useRealLight;
  if (_glowSprite) _glowSprite->object()->SetActive(!useRealLight);
  if (!_light) return;
  _light->object()->SetActive(useRealLight);
  // Changing the kind of light must not light a fire that is out.
  _light->setEnabled(useRealLight && isBurning());
}

void Fire::CreateFlames() {
  DestroyFlames();
  // Taking the minimum of an empty list is undefined, so a fire without prefabs ends up with no
  // flames.
  if (flamePrefabs.empty()) return;
  // For a size of (2, 1), a flame of (2, 2) at distance 1 beats one of (4, 1) at distance 2. Of
  // equally near flames the first in the list wins.
  const Ref<Flame> nearest =
      std::ranges::min(flamePrefabs, {}, [this](const Ref<Flame>& flame) { return glm::distance(flame->size, _size); });
  const Ref<Flame> flame = _flames.emplace_back(Instantiate(nearest, position(), rotation(), object()));
  // The new flame takes over the fire's present state, so resizing neither lights nor quenches it.
  isBurning() ? flame->StartFlame() : flame->StopFlame();
}

void Fire::DestroyFlames() {
  for (const Ref<Flame>& flame : std::exchange(_flames, {})) Destroy(flame->object());
}

void Fire::StartFire() {
  // Nothing starts on an inactive object; OnEnable lights the fire when it comes back.
  if (!activeInHierarchy()) return;
  _intensityFadeIn = 0.f;
  // OnEnable and OnStart can both start the fire, and the check keeps the second from adding
  // another flicker loop.
  if (!_slowUpdateTask) _slowUpdateTask = StartTask(SlowUpdate());
  for (const Ref<Flame>& flame : _flames) flame->StartFlame();
  if (_useRealLight) {
    // Dark before it is enabled, so that no earlier brightness shows until Flicker sets a new one.
    _light->intensity = 0.f;
    _light->setEnabled(true);
  } else {
    _glowSprite->setAlpha(0.f);
    _glowSprite->setEnabled(true);
  }
  if (_reflection) _reflection->SetActive(true);
  StartTask(DelayLight());
}

void Fire::StopFire() {
  if (_reflection) _reflection->SetActive(false);
  StopAllTasks();
  if (_light) _light->setEnabled(false);
  if (_glowSprite) _glowSprite->setEnabled(false);
  for (const Ref<Flame>& flame : _flames) flame->StopFlame();
}

Task Fire::DelayLight() {
  for (float elapsed = 0.f; elapsed < DarkSeconds + BrightenSeconds; elapsed += Time::deltaTime()) {
    // Below 0 for the first second, which the clamp holds at 0; after 1.5 seconds it is 0.5.
    _intensityFadeIn = Mathf::Clamp01((elapsed - DarkSeconds) / BrightenSeconds);
    co_yield Task::NextFrame();
  }
  // The last pass of the loop can fall short of the full time, so the end value is set outright.
  _intensityFadeIn = 1.f;
}

Task Fire::SlowUpdate() {
  while (const Ref<World> world = World::Current()) {
    float wind = world->WindSpeed(position());
    // The body's own motion is taken off the wind, so a moving fire feels a draught even in still
    // air.
    if (_parentRigidbody) wind -= _parentRigidbody->velocity().x * MoveWindMultiplier;
    for (const Ref<Flame>& flame : _flames) flame->setWind(wind);
    Flicker();
    co_yield Task::Seconds(FlickerInterval);
  }
}

float Fire::Daylight() const {
  const auto seenBy = [](int playerId) { return Blender::StateFor(playerId).ambientColor.value.grayscale(); };
  // A carried fire goes by its carrier's view, any other by the brighter of the two.
  return cachedPlayerId >= 0 ? seenBy(cachedPlayerId) : std::max(seenBy(0), seenBy(1));
}

void Fire::Flicker() {
  // Damping bounds the random walk: from 0 the bonus cannot pass 1.2 either way, as (1.2 + 0.3) *
  // 0.8 is 1.2 again.
  _intensityBonus = (_intensityBonus + Random::Range(-FlickerStep, FlickerStep)) * FlickerDamping;
  const float amount = ambientIntensity.Evaluate(ambientIntensity.Evaluate(Daylight()));
  const float level = intensityCurve.Evaluate(strength) + _intensityBonus * amount;
  const float share = intensityMultiplier * _intensityFadeIn;
  if (_useRealLight) {
    _light->intensity = level * share;
    _light->setLocalPosition({0.f, 0.f, zCurve.Evaluate(strength)});
    _light->range = rangeCurve.Evaluate(strength);
  } else {
    // Halves the swing around 1: a level of 2 gives a swell of 1.5 and, fully faded in, an alpha
    // of 0.6.
    const float swell = (level + 1.f) / 2.f;
    _glowSprite->setAlpha(swell * GlowAlpha * share);
    // The scale leaves out the fade-in, so a new glow brightens at its full size instead of
    // growing.
    _glowSprite->setLocalScale(Vector3(swell * GlowBaseScale));
  }
}
