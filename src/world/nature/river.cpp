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

Task River::FollowSeasons() {
  co_yield Task::NextFrame();
  while (true) {
    SetFrozen(World::Current()->IsWinter());
    co_yield Task::Seconds(CheckSeconds);
  }
}

void River::SetFrozen(bool frozen) {
  if (river) river->SetBool(APFreeze, frozen);
  if (splashes) splashes->object()->SetActive(!frozen);
  if (particles) particles->object()->SetActive(!frozen);
  if (frozen) return StopSound();
  if (sound && !_soundEmitter) _soundEmitter = sound->Play(position());
}

void River::StopSound() {
  if (_soundEmitter) std::exchange(_soundEmitter, nullptr)->Stop();
}
