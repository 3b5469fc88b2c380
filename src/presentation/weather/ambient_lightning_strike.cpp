/*
 * Shows a distant bolt with its sound and sky flashes, a second after it is enabled. Spawn draws
 * the random look, plays it, sends the three drawn values and books the despawn.
 * RecvLightningStrike checks such values and plays the same show from them.
 */
#include "presentation/weather/ambient_lightning_strike.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/units/util.h"
#include "engine/animation/animator.h"
#include "presentation/weather/thunderstorm_flash.h"
#include "services/audio/audio_emitter.h"
#include "world/level/level.h"

REFLECT(AmbientLightningStrike, Component) {
  FIELD(_numVariations);
  FIELD(_soundEffect);
  FIELD(_maxBrightnessPercent);
  FIELD(_numFlashes);
  FIELD(_randomizeNumFlashes);
  FIELD(_fadeInDuration);
  FIELD(_fadeOutDuration);
  FIELD(_pauseBetweenFlashes);
}

namespace {

constexpr int APStrike = Animator::StringToHash("Strike");
constexpr int APVariation = Animator::StringToHash("Variation");

}  // namespace

bool AmbientLightningStrike::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register already registered RPC component!");
}

void AmbientLightningStrike::OnCreate() {
  FollowAuthority();
  _animator = GetComponent<Animator>();
  _flashers = Managers::Inst()->level()->GetComponentsInChildren<ThunderstormFlash>();
  for (const Ref<ThunderstormFlash>& flasher : _flashers) {
    flasher->Initialize(_maxBrightnessPercent, _fadeInDuration, _fadeOutDuration, _pauseBetweenFlashes);
  }
}

void AmbientLightningStrike::OnEnable() {
  // A pooled bolt may be enabled again while an earlier call is pending, which would strike twice.
  CancelCalls();
  CallAfter(_spawnDelay, [this] {
    if (isActiveAndEnabled()) Spawn();
  });
}

void AmbientLightningStrike::Spawn() {
  RandomizeAppearance();
  _animator->SetTrigger(APStrike);
  PlaySoundEffect();
  // The upper bound is exclusive, so with _numFlashes at 2 this gives 1 or 2.
  _flashCount = _randomizeNumFlashes ? Random::Range(1, _numFlashes + 1) : _numFlashes;
  Flash(_flashCount);
  // Must follow the random draws, as it sends the scale, variation and flash count they left
  // behind.
  SendLightningStrike();
  Pool::Despawn(object(), _despawnTime - _spawnDelay);
}

void AmbientLightningStrike::RandomizeAppearance() {
  if (Util::FlipCoin()) setLocalScaleX(-localScale().x);
  // With a single look the index stays 0, which the receiver accepts.
  if (_numVariations < 2) return;
  _variationIndex = Random::Range(0, _numVariations);
  _animator->SetInteger(APVariation, _variationIndex);
}

void AmbientLightningStrike::PlaySoundEffect() { _soundEffect->Play(); }

void AmbientLightningStrike::Flash(int flashCount) {
  for (const Ref<ThunderstormFlash>& flasher : _flashers) flasher->Flash(flashCount);
}

void AmbientLightningStrike::SendLightningStrike() {
  _lightningStrike.Send(localScale().x, _variationIndex, _flashCount);
}

void AmbientLightningStrike::RecvLightningStrike(float scaleX, int variationIndex, int flashCount) {
  // The max lets index 0 through even when no variations are set. The check comes before any
  // change, so a refused message leaves the bolt as it was.
  if (variationIndex < 0 || variationIndex >= std::max(_numVariations, 1) || flashCount < 0 ||
      flashCount > _numFlashes) {
    throw BadMessage("A lightning strike that its template cannot show");
  }
  setLocalScaleX(scaleX);
  _animator->SetInteger(APVariation, variationIndex);
  _animator->SetTrigger(APStrike);
  Flash(flashCount);
  PlaySoundEffect();
}
