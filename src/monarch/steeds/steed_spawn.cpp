/*
 * Runs a shrine that sells a steed and sets it free once. Paying either releases the steed at once
 * or starts a birth animation, whose clip later calls SpawnSteeds and Hide. Each release takes one
 * steed from a pool and records it in the campaign, which the host reads to tell whether the
 * shrine is spent. A client goes by a flag of its own, set by its release or by the host's data.
 */
#include "monarch/steeds/steed_spawn.h"

#include "common/color/color_functions.h"
#include "common/scene/managers.h"
#include "common/units/util.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/steeds/steed.h"
#include "net/crpc_stamp.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "services/audio/audio_emitter.h"
#include "units/effects.h"
#include "world/biome/biome_data.h"

REFLECT(SteedSpawnData) {
  FIELD(price);
  FIELD(needsGems);
}

REFLECT(SteedSpawn, Payable) {
  FIELD(steeds);
  FIELD(steedSpawnPositionOffset);
  FIELD(invertSpawnDirection);
  FIELD(useSpawnAnimation);
  FIELD(spawnAnimatorOverride);
  FIELD(hideAfterSpawn);
  FIELD(postHideAdditionalRenderers);
  FIELD(recolored);
  FIELD(ambientLoop);
  FIELD(stopAmbientLoopOnSpawn);
  FIELD(alternativePaySound);
  FIELD(soundOnPlayerRides);
  METHOD(SpawnSteeds);
  METHOD(Hide);
  METHOD(PlaySoundOnPay);
}

namespace {

constexpr float NewbornIdleDelay = 5.f;

void MarkInCampaign(SteedType type, SteedPosition position) {
  CampaignSaveData& campaign = *CampaignSaveData::current();
  campaign.SetSteedStatus(type, position, 0, campaign.currentLand);
}

}  // namespace

void SteedSpawn::OnEnable() {
  Payable::OnEnable();
  // OnDisable takes the shrine out again, so the dominion lists only enabled shrines.
  Managers::Inst()->dominion->steedSpawns.push_back(this);
}

void SteedSpawn::OnStart() {
  Payable::OnStart();
  if (ambientLoop && !(stopAmbientLoopOnSpawn && hasSpawned())) _ambientLoopEmitter = ambientLoop->PlayLooped(object());
  // ShrineAnimator is called first because it also fills _animator, which RememberPreviousRuler
  // reads directly.
  if (ShrineAnimator() || recolored) RememberPreviousRuler();
  // A shrine that is already spent keeps an empty pool, which makes a later SpawnSteeds do
  // nothing.
  if (!hasSpawned()) steedPool = steeds;
}

void SteedSpawn::OnDisable() {
  Payable::OnDisable();
  if (const Ref<Managers> managers = Managers::Inst()) std::erase(managers->dominion->steedSpawns, Ref(this));
  StopAndForget(_ambientLoopEmitter);
}

// Finds the animator on first use and swaps its controller for the biome's just once. Code that
// reads _animator directly depends on this having run before; without an animator the result is
// null.
Ref<Animator> SteedSpawn::ShrineAnimator() {
  if (!_animator) {
    _animator = GetComponent<Animator>();
    if (_animator) _animator->SetController(BiomeData::GetAssetSwap(_animator->controller()));
  }
  return _animator;
}

void SteedSpawn::RememberPreviousRuler() {
  PlayerAppearence previous;
  const bool isKnown = CampaignSaveData::current()->GetPreviousReignAppearance(previous);
  // A known reign picks the queen's figure for Queen or Princess and the king's for other models.
  // Without one, a coin flip decides.
  const bool wasQueen =
      isKnown ? previous.model == RulerModel::Queen || previous.model == RulerModel::Princess : Util::FlipCoin();
  // The colour is drawn whether or not a figure wears it, so that every shrine takes the same draws.
  const Color banner = isKnown ? Color(previous.primaryColor) : ColorFunctions::RandomBannerColor(true, true);
  if (_animator) _animator->SetTrigger(wasQueen ? "SetQueen" : "SetKing");
  if (recolored) recolored->setRecolorA(banner);
}

bool SteedSpawn::hasSpawned() const {
  if (!NetworkBigBoss::HasWorldAuth()) return _clientsideHasSpawned;
  // Spent only when every listed steed has left CoinLocked. With two steeds, one roaming and one
  // still locked, the shrine can be paid again. An empty list counts as spent.
  return std::ranges::all_of(steeds, [](Ref<Steed> steed) {
    return CampaignSaveData::current()->GetSteedStatus(steed->steedType).position > SteedPosition::CoinLocked;
  });
}

bool SteedSpawn::CanPay(Ref<Player> player) { return !isSpawning && !hasSpawned() && Payable::CanPay(player); }

void SteedSpawn::SetCostToPostLoss() {
  price = Steed::TamedPrice;
  needsGems = false;
}

void SteedSpawn::Pay() {
  if (hasSpawned()) return;
  if (ShrineAnimator()) _animator->SetTrigger("OnSpawnAnimBegin");
  // Without the animation nothing would call SpawnSteeds later, so the release happens within the
  // payment.
  if (!useSpawnAnimation) {
    SpawnSteeds();
    return;
  }
  if (steeds.size() == 1) KeepSaveBackup(steeds.front());
  // Keeps CanPay closed until SpawnSteeds clears it, so the shrine takes no second payment during
  // the birth.
  isSpawning = true;
  (spawnAnimatorOverride ? spawnAnimatorOverride : _animator)->SetBool("OnBirth", true);
}

// Places an inactive copy in the scene for the length of the birth animation. As it is marked to
// persist while inactive, a save made in that time already holds the steed the player paid for.
// SpawnSteed replaces it with the real one.
void SteedSpawn::KeepSaveBackup(Ref<Steed> steedPrefab) {
  MarkInCampaign(steedPrefab->steedType, SteedPosition::Spawning);
  const Ref<Steed> backup = Instantiate(BiomeData::GetPrefabSwap(steedPrefab), position(), 0.f, parent());
  backup->forceBlockPayment = true;
  backup->SetMode(SteedMode::Free);
  backup->GetComponent<CRPCStamp>()->Setup(NetworkPostbox::SteedTypeToCode(backup->steedType), true);
  backup->persistent->persistInactive = true;
  backup->persistent->RecalcCache();
  backup->object()->SetActive(false);
  saveBackupHackInstance = backup;
}

void SteedSpawn::SpawnSteeds() {
  if (steedPool.empty()) return;
  // Both peers run the release and link their copies by the steed type's fixed net id, so the choice is the same on
  // both: the first steed of the pool whose type the campaign still keeps locked. A shrine that holds both forms of a
  // steed thus frees the first monarch's and then the second's, and never frees one twice after a reload.
  const auto locked = std::ranges::find_if(steedPool, [](Ref<Steed> steed) {
    return CampaignSaveData::current()->GetSteedStatus(steed->steedType).position <= SteedPosition::CoinLocked;
  });
  // If the campaign keeps none of them locked, the first of the pool is released all the same.
  const Ref<Steed> chosen = locked != steedPool.end() ? *locked : steedPool.front();
  std::erase(steedPool, chosen);
  SpawnSteed(BiomeData::GetPrefabSwap(chosen));
  // SpawnSteed marks the type of the biome's swapped prefab. The listed steed may be of another
  // type, and hasSpawned looks at the listed ones, so that type is marked as well.
  MarkInCampaign(chosen->steedType, SteedPosition::Roaming);
  isSpawning = false;
  _clientsideHasSpawned = true;
}

void SteedSpawn::SpawnSteed(Ref<Steed> steedPrefab) {
  MarkInCampaign(steedPrefab->steedType, SteedPosition::Roaming);
  // Removed at once, before the new steed registers, because the copy was set up with the network
  // code of its type.
  if (saveBackupHackInstance) DestroyImmediate(saveBackupHackInstance->object());

  const Ref<Steed> steed = Instantiate(steedPrefab, position() + Vector3(steedSpawnPositionOffset, 0.f), 0.f, parent());
  if (invertSpawnDirection) steed->setLocalScaleX(-steed->localScale().x);
  steed->OnBirth(NewbornIdleDelay);
  steed->SetMode(SteedMode::Free);
  steed->OnPlayerRides.Subscribe(this, &SteedSpawn::HandleOnPlayerRides);
  // A client may not pay for the newborn until the host releases the block.
  steed->blockClientPayment = !NetworkBigBoss::HasWorldAuth();

  if (!steed->RegisterWithFixedId()) Log::Error("Steed prefab does not have a CRPCStamp!");
  NetLog::Info("Registered steed '{0}' with ID {1}", steed->name(), steed->netID());
}

void SteedSpawn::HandleOnPlayerRides(Ref<Steed> steed) {
  if (ShrineAnimator()) _animator->SetTrigger("OnSteedRide");
  PlayAt(soundOnPlayerRides, position());
  // Only the first ride sets off the shrine's trigger and sound; later rides no longer reach it.
  steed->OnPlayerRides.Unsubscribe(this, &SteedSpawn::HandleOnPlayerRides);
}

void SteedSpawn::Hide() {
  for (const Ref<SpriteRenderer>& renderer : postHideAdditionalRenderers) renderer->setEnabled(false);
  // The trigger goes out even if the shrine stays visible. When the shrine does hide, the animator
  // must be switched off after it, not before.
  if (ShrineAnimator()) _animator->SetTrigger("OnSpawnAnimComplete");
  if (!hideAfterSpawn) return;
  GetComponent<SpriteRenderer>()->setEnabled(false);
  if (_animator) _animator->setEnabled(false);
}

void SteedSpawn::PlaySoundOnPay() { PlayAt(alternativePaySound, position()); }

void SteedSpawn::StopSound() {
  // The emitter is only faded and kept, so that RestartSound can bring the same loop back.
  // OnDisable is what lets go of it.
  if (_ambientLoopEmitter) _ambientLoopEmitter->FadeOut();
}

void SteedSpawn::RestartSound() {
  if (_ambientLoopEmitter) _ambientLoopEmitter->FadeIn(1.f);
}

SavedRecord SteedSpawn::RetrieveData() { return SteedSpawnData{price, needsGems}; }

void SteedSpawn::ApplyData(const SavedRecord& record) {
  const auto data = record.As<SteedSpawnData>();
  // A saved price out of range is pulled to the nearest limit so that the save still loads,
  // whereas one from the network is refused by CheckedPrice.
  price = Mathf::Clamp(data.price, MIN_COIN_PRICE, MAX_COIN_PRICE);
  needsGems = data.needsGems;
  if (hasSpawned()) Hide();
}

// DeserializeFromData must read these in the same order. The third value is also true during a
// birth, so the other side treats a shrine that has been paid as spent.
void SteedSpawn::GetSerializationData() { ByteBuffer::Write(price, needsGems, hasSpawned() || isSpawning, isSpawning); }

void SteedSpawn::DeserializeFromData() {
  int sentPrice = 0;
  bool inGems = false, isReleased = false, isReleasing = false;
  ByteBuffer::ReadInto(sentPrice, inGems, isReleased, isReleasing);
  // Checked before any member changes, so a refused message leaves the shrine as it was.
  price = Steed::CheckedPrice(sentPrice);
  needsGems = inGems;
  if (isReleased) {
    _clientsideHasSpawned = true;
    Hide();
  }
  if (isReleasing) {
    // A peer that receives this during a birth releases its copy right away. The pool is filled
    // first, since OnStart may not have run yet, and SpawnSteeds does nothing with an empty one.
    steedPool = steeds;
    SpawnSteeds();
  }
}
