/*
 * Switches a river between running and frozen as winter comes and goes. One task, started on
 * enabling, alternates Thaw and Freeze and looks at the season every ten seconds, so a change can
 * show that much late. The emitter returned by Play is kept, so that Freeze or OnDisable can stop
 * the sound.
 */
#include "world/nature/river.h"

#include "engine/animation/animator.h"
#include "engine/render/particle_system.h"
#include "services/audio/audio_emitter.h"
#include "world/world.h"

REFLECT(River, Component) {
  FIELD(river);
  FIELD(splashes);
  FIELD(particles);
  FIELD(sound);
}

namespace {

constexpr int APFreeze = Animator::StringToHash("Frozen");
constexpr float CheckSeconds = 10.f;

}  // namespace

void River::OnEnable() { StartTask(FollowSeasons()); }

// A river that comes into winter thaws first, then freezes within the same frame.
Task River::FollowSeasons() {
  co_yield Task::NextFrame();
  for (;;) {
    Thaw();
    while (!World::Current()->IsWinter()) co_yield Task::Seconds(CheckSeconds);
    Freeze();
    do {
      co_yield Task::Seconds(CheckSeconds);
    } while (World::Current()->IsWinter());
  }
}

void River::Thaw() {
  if (river) river->SetBool(APFreeze, false);
  if (splashes) splashes->object()->SetActive(true);
  if (particles) particles->object()->SetActive(true);
  // Thawing while the sound still plays must not start a second emitter over it.
  if (sound && !(_soundEmitter && _soundEmitter->isPlaying())) _soundEmitter = sound->Play(position());
}

void River::Freeze() {
  StopSound();
  if (river) river->SetBool(APFreeze, true);
  if (splashes) splashes->object()->SetActive(false);
  if (particles) particles->object()->SetActive(false);
}

void River::StopSound() {
  // The reference is cleared as it is used, so stopping again, as OnDisable does after a Freeze,
  // does nothing.
  if (_soundEmitter) std::exchange(_soundEmitter, nullptr)->Stop();
}
