/*
 * Turns the damage events of the Damageable beside it into flames, sounds and a burning animation.
 * A delayed fire hit lights the unit through Burn, each fire damage received dims the flames, and
 * the end of the delayed damage restores sounds and animations. IsBurning outlives that end and is
 * cleared only by DisableIgniteEffect, which also runs on disabling and on a remote spawn, so a
 * reused unit starts unlit.
 */
#include "units/fire/ignitable.h"

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "services/audio/audio_emitter.h"
#include "units/damageable.h"
#include "units/effects.h"
#include "world/biome/biome_data.h"

REFLECT(Ignitable, Component) {
  FIELD(shouldUseSeparateSprites);
  FIELD(igniteSpriteRefs);
  FIELD(shouldSwapAnimationControllers);
  FIELD(burningAnimController);
  FIELD(burnSound);
  FIELD(burnSoundOneShot);
  FIELD(fireDeathSound);
}

namespace {

constexpr float FlareTime = 0.2f;
constexpr float FlickerTime = 0.4f;

}  // namespace

void Ignitable::OnCreate() {
  // Required: the reference is used on the next line without a check.
  selfDamagableRef = GetComponent<Damageable>();
  selfDamagableRef->OnReceiveDelayedDamage.Subscribe(this, &Ignitable::Burn);
  selfDamagableRef->OnReceiveDamage.Subscribe(this, &Ignitable::Flicker);
  selfDamagableRef->OnDelayDamageEnd.Subscribe(this, &Ignitable::EndBurn);
  // The defaults are taken here, before Burn can replace them, because EndBurn and StopSounds put
  // these very values back.
  _defaultDeathSound = selfDamagableRef->deathSound;
  selfAnimRef = GetComponent<Animator>();
  if (selfAnimRef) defaultAnimController = selfAnimRef->controller();
  HideFlames();
}

void Ignitable::Burn(int, Ref<SceneObject>, DamageSource source) {
  if (source != DamageSource::Fire) return;
  IsBurning = true;
  if (shouldUseSeparateSprites) {
    for (const Ref<SpriteRendererFX>& flame : igniteSpriteRefs) flame->FadeTo(FlareTime, 1.f);
  }
  if (!shouldSwapAnimationControllers) return;

  // Burn can come again during one fire. The loop is started only while its handle is empty, so
  // loops do not pile up, whereas the one-shot sounds each time.
  if (burnSound && !burnSoundPlaying) burnSoundPlaying = burnSound->PlayLooped(object());
  burnSoundOneShotPlaying = PlayAt(burnSoundOneShot, position());
  if (fireDeathSound) selfDamagableRef->deathSound = fireDeathSound;
  if (selfAnimRef && burningAnimController) selfAnimRef->SetController(BiomeData::GetAssetSwap(burningAnimController));
}

/// The next tick, if there is one, fades the flames in again.
void Ignitable::Flicker(int, Ref<SceneObject>, DamageSource source) {
  if (source != DamageSource::Fire) return;
  for (const Ref<SpriteRendererFX>& flame : igniteSpriteRefs) {
    if (flame->activeInHierarchy()) flame->FadeOut(FlickerTime);
  }
}

// Leaves IsBurning and the flames as they are.
void Ignitable::EndBurn() {
  StopSounds();
  if (shouldSwapAnimationControllers && selfAnimRef) {
    selfAnimRef->SetController(BiomeData::GetAssetSwap(defaultAnimController));
  }
}

void Ignitable::DisableIgniteEffect() {
  IsBurning = false;
  HideFlames();
  EndBurn();
}

void Ignitable::Extinguish() {
  DisableIgniteEffect();
  // Must follow DisableIgniteEffect, whose EndBurn sets the default controller; the burning
  // controller's base, if it has one, then takes its place.
  if (!shouldSwapAnimationControllers || !selfAnimRef || !burningAnimController) return;
  if (const Ref<AnimatorController> base = burningAnimController->baseController) {
    selfAnimRef->SetController(BiomeData::GetAssetSwap(base));
  }
}

void Ignitable::StopSounds() {
  // Without the swap flag Burn never touched the sounds, so there is nothing to restore. The
  // reference is still null if this is called before OnCreate.
  if (!shouldSwapAnimationControllers || !selfDamagableRef) return;
  StopAndForget(burnSoundPlaying);
  StopAndForget(burnSoundOneShotPlaying);
  selfDamagableRef->deathSound = _defaultDeathSound;
}

void Ignitable::HideFlames() {
  for (const Ref<SpriteRendererFX>& flame : igniteSpriteRefs) flame->object()->SetActive(false);
}
