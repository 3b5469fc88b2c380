/*
 * Reads the blended star value at the start and then every 5 seconds, and derives from it whether
 * the particle fields are on, how many of their particles are hidden and which alpha the
 * constellation fades to.
 */
#include "presentation/sky/stars.h"

#include "engine/render/particle_system.h"
#include "presentation/blend/blender.h"
#include "presentation/sky/constellation.h"

REFLECT(Stars, Component) { FIELD(_constellation); }

namespace {

constexpr float CheckSeconds = 5.f;
constexpr float LeastStarlight = 0.5f;

}  // namespace

void Stars::OnEnable() { StartTask(FollowNight()); }

void Stars::OnStart() {
  GetComponentInChildren<ParticleSystem>()->Prewarm();
  Show(Blender::StateFor(0).stars.value);
}

Task Stars::FollowNight() {
  while (true) {
    co_yield Task::Seconds(CheckSeconds);
    Show(Blender::StateFor(0).stars.value);
  }
}

void Stars::Show(float starlight) {
  on = starlight > LeastStarlight;
  for (const Ref<ParticleSystem>& field : GetComponentsInChildren<ParticleSystem>()) {
    // Starlight of 0.75 hides (1 - 0.75) * 2 = half of the particles, 1 hides none, and just above
    // 0.5 nearly all are hidden.
    if (on) field->hiddenParticles = Mathf::RoundToInt((1.f - starlight) * 2.f * float(field->maxParticles));
    field->setEnabled(on);
  }
  if (_constellation) _constellation->UpdateAlpha(on ? starlight : 0.f);
}
