/*
 * Moves a statue from gem-locked through coin-locked to activated, one step for each payment. With
 * world authority the status is read from the campaign save, otherwise from clientDeityStatus, and
 * deityStatus() picks between the two. Pay leads to Activate, which plays the trigger, sounds and
 * charge animation of a fresh activation. SetAppearance instead puts the finished look in place
 * from a status, when the object is enabled or network data arrives.
 */
#include "economy/statues/statue.h"

#include "common/scene/managers.h"
#include "engine/animation/animator.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/player.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "services/audio/audio_emitter.h"
#include "units/effects.h"
#include "world/biome/biome_data.h"
#include "world/biome/biome_holder.h"

REFLECT(Statue, Payable) {
  FIELD(deity);
  FIELD(coinPrice);
  FIELD(overgrownSprite);
  FIELD(cleanSprite);
  FIELD(charges);
  FIELD(chargeAnimPlaySpeed);
  FIELD(ashfieldsCharge);
  FIELD(activateSound);
  FIELD(activeLoop);
  FIELD(biomeActivateSoundOverride);
  METHOD_AS("Overgrow", self.StartTask(self.Overgrow()));
}

ROUTINE(Statue::PlayChargeAnimation);

namespace {

const int APActivate = Animator::StringToHash("Activate");
constexpr float OvergrowDelay = 20.f;
const Color ChargeBlink = Color::white.WithAlpha(0.6f);

int CurrentBiome() {
  const Ref<BiomeHolder> biomes = BiomeHolder::Inst();
  return biomes ? biomes->BiomeIndex() : BiomeHolder::OakAndBirchBiomeIndex;
}

bool InAshfields() { return CurrentBiome() == BiomeHolder::AshfieldsBiomeIndex; }

}  // namespace

DeityStatus Statue::deityStatus() const {
  return NetworkBigBoss::HasWorldAuth() ? CampaignSaveData::GetDeityStatus(deity) : clientDeityStatus;
}

void Statue::setDeityStatus(DeityStatus status) {
  if (NetworkBigBoss::HasWorldAuth()) CampaignSaveData::current()->SetDeityStatus(deity, status);
  clientDeityStatus = status;
}

void Statue::OnCreate() {
  Payable::OnCreate();
  _animator = GetComponent<Animator>();
  _spriteRenderer = GetComponent<SpriteRenderer>();
  playChargeAnimation = Skein::Create<&Statue::PlayChargeAnimation>(this);
}

void Statue::OnEnable() {
  Payable::OnEnable();
  SetAppearance(deityStatus());
}

void Statue::OnDisable() {
  Payable::OnDisable();
  StopAndForget(_activeLoop);
}

// Refusing an activated statue also keeps Pay from adding 1 to the last status, which would give a
// value outside the enum.
bool Statue::CanPay(Ref<Player> player) { return Payable::CanPay(player) && deityStatus() != DeityStatus::Activated; }

void Statue::Pay() {
  // The branches test the status from before the payment, as setDeityStatus has changed it by
  // then. Paying a GemLocked statue stores CoinLocked and sets the price to coinPrice, 3 by
  // default; the next payment stores Activated and calls Activate. This relies on the order of the
  // enum.
  const DeityStatus before = deityStatus();
  setDeityStatus(static_cast<DeityStatus>(static_cast<int>(before) + 1));
  if (before == DeityStatus::GemLocked) {
    AskForCoins();
    ForceReselectPlayers();
  } else if (before == DeityStatus::CoinLocked) {
    Activate();
  }
}

void Statue::AskForCoins() {
  price = coinPrice;
  needsGems = false;
}

Ref<AudioEmitter> Statue::ActivationSound() const {
  const int biome = CurrentBiome();
  // An override counts only if the biome index lies within the list and its entry is set. With
  // three entries, biome 2 can have its own sound, while biome 3 falls back to activateSound.
  if (!biomeActivateSoundOverride.empty() && biome >= 0 && biome < int(biomeActivateSoundOverride.size()) &&
      biomeActivateSoundOverride[size_t(biome)])
    return biomeActivateSoundOverride[size_t(biome)];
  return activateSound;
}

void Statue::Activate() {
  if (_animator) _animator->SetTrigger(APActivate);
  PlayAt(ActivationSound(), position());
  // SetAppearance may have started the loop already; a second one would overwrite the handle that
  // OnDisable stops.
  if (!_activeLoop && activeLoop) _activeLoop = activeLoop->PlayLooped(object());
  ShowClean();
  // Ends an Overgrow still waiting out its 20 seconds, which would otherwise put the overgrown
  // sprite over the clean one.
  StopAllTasks();
  if (InAshfields()) {
    if (ashfieldsCharge) ashfieldsCharge->SetActive(true);
  } else {
    playChargeAnimation->Start();
    SetFires(true);
  }
  const Ref<Managers> managers = Managers::Inst();
  Deselect(managers->dominion->playerOne);
  if (Managers::IsP2Active()) Deselect(managers->dominion->playerTwo);
  managers->dominion->ActivateStatueBuffForCollection(deity);
}

void Statue::ShowClean() {
  if (_spriteRenderer && cleanSprite) _spriteRenderer->sprite = BiomeData::GetAssetSwap(cleanSprite);
}

void Statue::SetAppearance(DeityStatus status) {
  const bool activated = status == DeityStatus::Activated;
  if (status == DeityStatus::CoinLocked) AskForCoins();
  if (activated) {
    ShowClean();
    if (!_activeLoop && activeLoop) _activeLoop = activeLoop->PlayLooped(object());
  }
  // In the Ashfields the fires stay dark even when the statue is activated, and ashfieldsCharge
  // alone follows the status.
  if (InAshfields()) {
    if (ashfieldsCharge) ashfieldsCharge->SetActive(activated);
    SetFires(false);
    return;
  }
  for (const Ref<SpriteRendererFX>& charge : charges) {
    charge->object()->SetActive(activated);
    if (activated) charge->setAlpha(1.f);
  }
  SetFires(activated);
}

Routine::Steps Statue::PlayChargeAnimation() {
  // Each rune is hidden after its turn except the last. With three runes, 0 and 1 go dark again
  // and 2 stays lit.
  for (size_t i = 0; i < charges.size(); ++i) {
    const Ref<SpriteRendererFX> charge = charges[i];
    charge->object()->SetActive(true);
    charge->setAlpha(1.f);
    charge->BlinkOverlay(ChargeBlink);
    co_yield Wait::For().Seconds(chargeAnimPlaySpeed);
    if (i + 1 < charges.size()) charges[i]->object()->SetActive(false);
  }
}

Task Statue::Overgrow() {
  co_yield Task::Seconds(OvergrowDelay);
  if (_spriteRenderer && overgrownSprite) _spriteRenderer->sprite = BiomeData::GetAssetSwap(overgrownSprite);
}

void Statue::GetSerializationData() { ByteBuffer::Write(static_cast<int>(deityStatus())); }

void Statue::DeserializeFromData() {
  Payable::DeserializeFromData();
  int status = 0;
  ByteBuffer::ReadInto(status);
  // The number comes from a peer, so it is checked before the cast and before any state changes.
  if (status < 0 || status > static_cast<int>(DeityStatus::Activated)) throw BadMessage("unknown deity status");
  clientDeityStatus = static_cast<DeityStatus>(status);
  SetAppearance(clientDeityStatus);
}
