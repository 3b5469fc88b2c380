// Hoofbeats, dust, breath and voice, all driven by the events of the steed's clips.

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "engine/animation/animator.h"
#include "monarch/steeds/steed.h"
#include "services/audio/audio_emitter.h"
#include "units/effects.h"
#include "world/world.h"

namespace {

constexpr int APPuff = Animator::StringToHash("Puff");

constexpr float PuffInterval = 1.5f;
constexpr float QuickFade = 0.08f;
constexpr float SlowFade = 0.2f;

constexpr std::array NoHeadShake{SteedType::Bear,   SteedType::Lizard, SteedType::Stag,      SteedType::P2Stag,
                                 SteedType::P1Wolf, SteedType::P2Wolf, SteedType::P1Griffin, SteedType::P2Griffin};

}  // namespace

// Steps stop quickly whatever the caller asks, since hoofbeats at the wrong pace stand out. The
// voice is not touched and may ring out.
void Steed::GaitSounds::FadeOut(float trappingsFade) {
  FadeAndForget(steps, QuickFade);
  FadeAndForget(movement, trappingsFade);
  FadeAndForget(extra, trappingsFade);
}

Ref<AudioEmitter> Steed::PlaySound(Ref<AudioEmitter> sound) const { return PlayAt(sound, position(), HasLocalRider()); }

Ref<AudioEmitter> Steed::PlayVoice(Ref<AudioEmitter> voice, float chance) {
  // The chance is rolled only when there is a voice and no puffing. A chance of 0 stays silent,
  // and null is returned whenever nothing was started.
  return voice && !_puffActive && Random::Value() < chance ? PlaySound(voice) : nullptr;
}

void Steed::SetGroundType(GroundType groundType) {
  // Takes effect at the next OnAnimWalkStart; a walk sound that is already playing goes on.
  _currentWalkSoundVar = groundType == GroundType::Normal ? walkSound : walkSoundSoft;
}

void Steed::FadeEatSounds() {
  FadeAndForget(_eatSound, eatSoundFadeOutTime);
  FadeAndForget(_eatVOSound, eatSoundFadeOutTime);
}

void Steed::setPuffActive(bool active) {
  // Asking for the state it already has changes nothing, so repeated calls do not restart the
  // breathing rhythm.
  if (std::exchange(_puffActive, active) == active) return;
  StopTask(_puffRoutine);
  // An inactive steed keeps the flag but gets no routine. PlayVoice stays silent all the same.
  if (active && activeInHierarchy()) _puffRoutine = StartTask(Puff());
}

Task Steed::Puff() {
  while (_puffActive) {
    if (breathPuff) breathPuff->SetTrigger(APPuff);
    PlaySound(puffSound);
    // Pointers to the members themselves, so that FadeAndForget works on the stored emitters and
    // not on copies.
    for (Ref<AudioEmitter>* voice : {&_walkSounds.voice, &_gallopSounds.voice, &_idleVOSound}) {
      FadeAndForget(*voice, QuickFade);
    }
    co_yield Task::Seconds(PuffInterval);
  }
}

void Steed::RaiseDust(Ref<SceneObject> foot) {
  if (_mode == Mode::Loader || !stepDustPrefab) return;
  Pool::SpawnGO(stepDustPrefab, foot->position(), 0.f, Managers::Inst()->world->gameLayer);
}

void Steed::OnAnimWalkStart() {
  if (_mode == Mode::Loader) return;
  FadeEatSounds();
  _walkSounds = {PlaySound(_currentWalkSoundVar), PlaySound(walkMovementSound), PlaySound(walkExtraSound),
                 PlayVoice(walkVOSound, walkVOChance)};
  // Dropping to a walk cuts the gallop's trappings within 0.08 seconds. The change up to a gallop
  // lets those of the walk linger for 0.2.
  _gallopSounds.FadeOut(QuickFade);
}

void Steed::OnAnimGallopStart() {
  if (_mode == Mode::Loader) return;
  _gallopSounds = {PlaySound(gallopSound), PlaySound(gallopMovementSound), PlaySound(gallopExtraSound),
                   PlayVoice(gallopVOSound, gallopVOChance)};
  _walkSounds.FadeOut(SlowFade);
}

// Standing has no loop of its own to start, so both gaits are faded, whichever was playing.
void Steed::OnAnimStandStart() {
  if (_mode == Mode::Loader) return;
  _walkSounds.FadeOut(SlowFade);
  _gallopSounds.FadeOut(SlowFade);
}

void Steed::OnAnimIdle() {
  if (_mode == Mode::Loader) return;
  PlaySound(idleMovementSound);
  // Kept so that Puff can fade it when the breath comes.
  _idleVOSound = PlayVoice(idleVOSound, idleVOChance);
}

void Steed::PlayHeadShake() {
  const Ref<Managers> managers = Managers::Inst();
  if (!headshakeSound || !managers || !managers->audioManager || !rider) return;
  if (std::ranges::find(NoHeadShake, steedType) == NoHeadShake.end()) headshakeSound->Play();
}
