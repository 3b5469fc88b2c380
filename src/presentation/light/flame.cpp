/*
 * Shows or hides one flame: its particles switch at once, while its sprite fades over a number of
 * frames, starting from the alpha of 0 set in OnCreate.
 */
#include "presentation/light/flame.h"

#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

REFLECT(Flame, Component) {
  FIELD(size);
  FIELD(windResponse);
}

namespace {

// Steps of alpha for each frame: from 0 to 1 takes about 100 frames, from 1 to 0 about 10.
constexpr float KindleRate = 0.01f;
constexpr float DouseRate = 0.1f;

}  // namespace

void Flame::OnCreate() {
  _particles = GetComponentsInChildren<ParticleSystem>();
  _fireRenderer = GetComponent<SpriteRenderer>();
  if (_fireRenderer) _fireRenderer->setAlpha(0.f);
}

void Flame::setWind(float wind) {
  _wind = wind;
  for (const Ref<ParticleSystem>& particles : _particles) {
    particles->driftWithAge.x = wind * WindParticleVelocityMultiplier * windResponse;
  }
}

void Flame::SetBurning(bool burning) {
  for (const Ref<ParticleSystem>& particles : _particles) particles->emitting = burning;
  // On an inactive object the particles still switch, but the sprite keeps its alpha.
  if (!_fireRenderer || !activeInHierarchy()) return;
  // Two fades at once would pull the alpha in opposite directions.
  StopTask(_fade);
  _fade = StartTask(burning ? FadeFlame(1.f, KindleRate) : FadeFlame(0.f, DouseRate));
}

Task Flame::FadeFlame(float targetAlpha, float fadeRate) {
  // The exact comparison can end because MoveTowards stops at the target and does not overshoot.
  while (_fireRenderer->alpha() != targetAlpha) {
    _fireRenderer->setAlpha(Mathf::MoveTowards(_fireRenderer->alpha(), targetAlpha, fadeRate));
    co_yield Task::NextFrame();
  }
}
