#pragma once

#include "economy/payable.h"
#include "economy/statues/deity.h"
#include "economy/statues/statue_fires.h"
#include "routine/handles.h"

class Animator;
class Sprite;

/// The statue of a deity. Gems unlock it and coins then activate it; the campaign remembers both, so the blessing
/// holds on every island.
class Statue : public Payable {
 public:
  using Deity = ::Deity;
  using DeityStatus = ::DeityStatus;

  DeityStatus deityStatus() const;
  void setDeityStatus(DeityStatus status);
  void SetAppearance(DeityStatus status);
  void SetFires(bool activated) { _fires.SetLit(object(), activated); }
  /// Lets the ivy grow back after a while.
  Task Overgrow();

  bool CanPay(Ref<Player> player) override;
  void Pay() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  Deity deity = Deity::Archer;
  int coinPrice = 3;  ///< What it costs once the gems are paid.

  Ref<Sprite> overgrownSprite, cleanSprite;
  std::vector<Ref<SpriteRendererFX>> charges;  ///< Runes that light up one after the other.
  float chargeAnimPlaySpeed = 0.f;             ///< Seconds for each.
  Ref<SceneObject> ashfieldsCharge;            ///< Shown in the Ashfields in place of charges and fires.

  Ref<AudioEmitter> activateSound, activeLoop;
  std::vector<Ref<AudioEmitter>> biomeActivateSoundOverride;  ///< By biome index.

 protected:
  DeityStatus clientDeityStatus = DeityStatus::GemLocked;

 private:
  void AskForCoins();
  void Activate();
  void ShowClean();
  Ref<AudioEmitter> ActivationSound() const;
  Routine::Steps PlayChargeAnimation();

  ISkein<> playChargeAnimation;
  Ref<Animator> _animator;
  Ref<SpriteRenderer> _spriteRenderer;
  Ref<AudioEmitter> _activeLoop;
  StatueFires _fires;
};
