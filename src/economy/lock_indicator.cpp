/*
 * Shows why an upgrade is locked by fading a matching icon in and out. OnCreate builds the table
 * from reason to sprite, and OnEnable starts an endless task that asks the owning payable for its
 * reason once per cycle.
 */
#include "economy/lock_indicator.h"

#include "economy/payable_upgrade.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "world/biome/biome_data.h"

REFLECT(LockIndicator, Component) {
  FIELD(stoneRequiredIcon);
  FIELD(ironRequiredIcon);
  FIELD(needsPassengerKnight);
  FIELD(needsPassengerHorse);
  FIELD(needsPassengerBalista);
  FIELD(needsPassengerHorn);
  FIELD(needsPassengerBaker);
  FIELD(fadeOutTime);
  FIELD(fadeInTime);
  FIELD(lingertime);
}

void LockIndicator::OnCreate() {
  _spriteRenderer = GetComponent<SpriteRenderer>();
  _spriteRenderFX = GetComponent<SpriteRendererFX>();
  InitializeLockReasonBiomeSpritePairs();
}

// Biome swaps are looked up once here, so icon fields changed later do not reach the table.
void LockIndicator::InitializeLockReasonBiomeSpritePairs() {
  lockReasonSpritePairs = {
      {LockedReason::StoneTechRequired, BiomeData::GetAssetSwap(stoneRequiredIcon)},
      {LockedReason::IronTechRequired, BiomeData::GetAssetSwap(ironRequiredIcon)},
      {LockedReason::NeedsPassengerBalista, BiomeData::GetAssetSwap(needsPassengerBalista)},
      {LockedReason::NeedsPassengerKnight, BiomeData::GetAssetSwap(needsPassengerKnight)},
      {LockedReason::NeedsPassengerHorse, BiomeData::GetAssetSwap(needsPassengerHorse)},
      {LockedReason::NeedsPassengerBaker, BiomeData::GetAssetSwap(needsPassengerBaker)},
      {LockedReason::NeedsPassengerHorn, BiomeData::GetAssetSwap(needsPassengerHorn)},
  };
}

Ref<Sprite> LockIndicator::GetSpriteByLockReason(LockedReason reason) const {
  const auto found = lockReasonSpritePairs.find(reason);
  // NotLocked, for one, has no entry, so the renderer is then given a null sprite.
  return found == lockReasonSpritePairs.end() ? nullptr : found->second;
}

void LockIndicator::OnEnable() { StartTask(ShowLockIndicator(), "ShowLockIndicator"); }

Task LockIndicator::ShowLockIndicator() {
  bool firstTime = true;
  while (!owningPayable) co_yield Task::NextFrame();
  while (true) {
    // The owner can vanish between cycles, which ends the task.
    if (!owningPayable) co_return;
    // Read before the fade-out, so a change of reason during a cycle shows only in the next one.
    // With the default times a full cycle lasts 0.5 + 0.5 + 1 = 2 seconds.
    const Ref<Sprite> picture = GetSpriteByLockReason(owningPayable->IsLocked());
    if (!firstTime) {
      if (_spriteRenderFX) _spriteRenderFX->FadeOut(fadeOutTime);
      co_yield Task::Seconds(fadeOutTime);
    }
    firstTime = false;
    if (_spriteRenderer) _spriteRenderer->sprite = picture;
    if (_spriteRenderFX) _spriteRenderFX->FadeInFromTransparent(fadeInTime);
    co_yield Task::Seconds(fadeInTime);
    co_yield Task::Seconds(lingertime);
  }
}
