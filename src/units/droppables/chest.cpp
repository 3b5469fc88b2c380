/*
 * Opens a chest when a monarch touches it, throws its coins or gems out one by one, then leaves it
 * empty for a while before it fades and is destroyed. The peer with world authority detects the
 * touch and runs the spilling task. It makes two host calls, one at the opening and one when the
 * chest is empty, and the other peer answers them with the looks and sound and its own fade.
 * Saving keeps just the coin count, from which loading decides whether the chest still stands.
 */
#include "units/droppables/chest.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "net/network_big_boss.h"
#include "powers/abilities/clone_ruler_ability_behaviour.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "services/audio/audio_emitter.h"
#include "units/droppables/coin.h"
#include "units/effects.h"
#include "world/level/level_config.h"

REFLECT(ChestData) { FIELD(coins); }

REFLECT(Chest, Component) {
  FIELD(coins);
  FIELD(isGems);
  FIELD(spillRange);
  FIELD(spillPoint);
  FIELD(activateSpawnWaitTime);
  FIELD(timeBetweenCoins);
  FIELD(dropCoinSound);
}

namespace {

constexpr int APOpen = Animator::StringToHash("Open");
constexpr int APClose = Animator::StringToHash("Close");
constexpr int APEmpty = Animator::StringToHash("Empty");

constexpr float SpillLift = 3.f;
constexpr float AppearTime = 0.2f;
constexpr float LingerTime = 10.f;
constexpr float VanishTime = 1.f;

}  // namespace

void Chest::OnCreate() {
  _animator = GetComponent<Animator>();
  _spriteFX = GetComponent<SpriteRendererFX>();
  _collider = GetComponent<Collider>();
  if (isGems) Managers::Inst()->dominion->AddGemChest(this);
  // Last: a peer with authority enables the component now, and its enable hook needs all of the above.
  FollowAuthority();
}

void Chest::OnDestroy() {
  // The managers may be gone before the chest when everything is torn down.
  if (isGems && Managers::Inst()) Managers::Inst()->dominion->RemoveGemChest(this);
}

void Chest::Fill(int numCoins) {
  _animator->SetTrigger(APClose);
  _collider->setEnabled(true);
  _spriteFX->FadeIn(AppearTime);
  coins = numCoins;
}

void Chest::OnTriggerStay(Ref<Collider> other) {
  // Contact is reported for as long as it lasts, so the flag keeps one touch from opening the
  // chest again. A monarch who cannot interact on arrival can still open it later without stepping
  // away.
  if (_wasTriggered || !NetworkBigBoss::HasWorldAuth()) return;
  const Ref<Player> monarch = Managers::Inst()->dominion->GetNearestPlayer(x(), false);
  if (!monarch || !monarch->CanInteractWithWorld()) return;

  const Ref<CloneRulerAbilityBehaviour> clone = monarch->steed() ? monarch->steed()->clone : nullptr;
  // The clone that belongs to the monarch's steed opens the chest as well as the monarch does.
  if (other->object() == monarch->object() || (clone && other->object() == clone->object())) StartTask(SpillCoins());
}

void Chest::ShowOpening() {
  _wasTriggered = true;
  _animator->SetTrigger(APOpen);
  PlayAt(dropCoinSound, position());
}

Task Chest::SpillCoins() {
  if (!NetworkBigBoss::HasWorldAuth()) Log::Info("Chest is spilling coins clientside!!!!!!!!!!!!!!!");
  ShowOpening();
  _openCall.Send();
  co_yield Task::Seconds(activateSpawnWaitTime);

  _collider->setEnabled(false);
  const float incomeMultiplier = Managers::Inst()->game->currentLevelConfig->incomeMultiplier;
  // The count is taken out before the first coin falls, so a record made during the spill holds 0.
  // With 10 coins and a multiplier of 1.5, 15 are spilled.
  const int count = Mathf::RoundToInt(float(std::exchange(coins, 0)) * incomeMultiplier);
  GetComponent<Persistent>()->DontPersistInstance();
  for (int spilled = 0; spilled < count; ++spilled) {
    // The pause falls between coins: 5 coins at 0.1 seconds take 0.4 seconds, and a single coin
    // none.
    if (spilled > 0) co_yield Task::Seconds(timeBetweenCoins);
    SpillOne();
  }

  _animator->SetTrigger(APEmpty);
  _completeCall.Send();
  CampaignSaveData::current()->currentReign.UpdateCurrentLandInfo();
  co_yield Task::Seconds(LingerTime);
  Vanish();
}

void Chest::SpillOne() {
  const Ref<Holder> holder = Managers::Inst()->holder;
  const Ref<Coin> coin =
      Pool::Spawn(isGems ? holder->gemPrefab : holder->coinPrefab, position() + Vector3(spillPoint, 0.f));
  coin->Drop(object(), {spillRange.Random(), SpillLift}, spillPoint, PickUpPolicy::Nobody, true);
}

// Spawns no coins: it shows the empty chest and times its own 10 seconds, with no further call to
// start the fade.
void Chest::ReceiveCompleteCall() {
  _animator->SetTrigger(APEmpty);
  Skein::Create<&Chest::DelayDestruction>(this, {.startNow = true});
}

ROUTINE(Chest::DelayDestruction);
Routine::Steps Chest::DelayDestruction() {
  co_yield Wait::For().Seconds(LingerTime);
  Vanish();
}

// The fade ends by destroying the object, so nothing should count on the chest after this.
void Chest::Vanish() { _spriteFX->FadeOut(VanishTime, BaseSpriteFX::EndAction::Destroy); }

bool Chest::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register already registered RPC component!");
}

SavedRecord Chest::RetrieveData() { return ChestData{coins}; }

void Chest::ApplyData(const SavedRecord& record) {
  // A saved count of zero means that the chest has been emptied, so it fades away instead of
  // closing again.
  if (const int savedCoins = record.As<ChestData>().coins; savedCoins != 0) {
    Fill(savedCoins);
  } else {
    Vanish();
  }
}
