#pragma once

#include "economy/locked_reason.h"
#include "engine/engine.h"

class PayableUpgrade;
class Sprite;
class SpriteRenderer;
class SpriteRendererFX;

/// The pulsing icon above a locked upgrade that tells what is missing: stone, iron or a particular hermit.
class LockIndicator : public Component {
 public:
  /// None for a reason that has no picture.
  Ref<Sprite> GetSpriteByLockReason(LockedReason reason) const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override { StopAllTasks(); }

  Ref<PayableUpgrade> owningPayable;

  Ref<Sprite> stoneRequiredIcon, ironRequiredIcon;
  Ref<Sprite> needsPassengerKnight, needsPassengerHorse, needsPassengerBalista, needsPassengerHorn, needsPassengerBaker;
  float fadeOutTime = 0.5f;
  float fadeInTime = 0.5f;
  float lingertime = 1.f;

 private:
  void InitializeLockReasonBiomeSpritePairs();
  Task ShowLockIndicator();

  Ref<SpriteRenderer> _spriteRenderer;
  Ref<SpriteRendererFX> _spriteRenderFX;
  std::map<LockedReason, Ref<Sprite>> lockReasonSpritePairs;
};
