/*
 * Switches the kelpie between its summer and winter forms and keeps the peers in step. The host
 * listens for the first snow and the end of winter and passes both through SetWantedWinterState to
 * SetWinterState. That method swaps the attack and the sounds and sends the state through a host
 * call bound to the same method, so the peers go through the same change.
 */
#include "monarch/steeds/abilities/kelpie_ability.h"

#include "common/scene/managers.h"
#include "engine/animation/animator.h"
#include "monarch/steeds/steed.h"
#include "net/crpc_header.h"
#include "net/network_big_boss.h"
#include "net/sync/position_sync.h"
#include "realm/director.h"
#include "world/biome/biome_steed_audio_swapper.h"
#include "world/world.h"

ENUM_NAMES(KelpieAbility::SeasonState, Summer, Winter);

REFLECT(KelpieAbility, SteedAbility) {
  FIELD(summerAttackPrefab);
  FIELD(winterAttackPrefab);
  FIELD(summerSteedAudio);
  FIELD(winterSteedAudio);
  FIELD(transformationDuration);
}

bool KelpieAbility::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  // A second registration under a header that is still current is refused and logged.
  if (parentHeaderRef && parentHeaderRef->isCurrent()) {
    Log::Error(this, "Attempted to re-registered already registered network component 'KelpieAbility'!");
    return false;
  }
  return IRPCable::BeginRegisteringRPCs(headerRef);
}

void KelpieAbility::Activate() {
  const Ref<Managers> managers = Managers::Inst();
  // The peers subscribe to nothing; they get the form from the host.
  if (!managers || !NetworkBigBoss::HasWorldAuth()) return;
  managers->world->OnStartedSnowing.Subscribe(this, &KelpieAbility::OnWinter);
  managers->director->OnWinterEnd.Subscribe(this, &KelpieAbility::OnWinterEnd);
  // A peer that has just caught up may have missed the change, so the state is sent again with the
  // animation forced.
  NetworkBigBoss::_postCatchupEvent.Subscribe(this, &KelpieAbility::SendWinterStateForced);
}

void KelpieAbility::Deactivate() {
  NetworkBigBoss::_postCatchupEvent.UnsubscribeAll(this);
  if (const Ref<Managers> managers = Managers::Inst()) {
    managers->world->OnStartedSnowing.UnsubscribeAll(this);
    managers->director->OnWinterEnd.UnsubscribeAll(this);
  }
}

void KelpieAbility::OnStart() {
  // In a game that starts in midwinter the snow event has already passed, so the season is read
  // directly.
  if (Managers::Inst() && Managers::Inst()->world->IsWinter()) OnWinter();
}

void KelpieAbility::SetWantedWinterState(SeasonState state) {
  if (NetworkBigBoss::HasWorldAuth()) SetWinterState(state, false);
}

void KelpieAbility::SetWinterState(SeasonState newWinterState, bool forceAnimation) {
  // A state that is already set ends here, so repeated events do not replay the change or hold the
  // steed again.
  if (std::exchange(winterState, newWinterState) == newWinterState) return;
  const bool isWinter = winterState == SeasonState::Winter;
  steed->damagingAreaPrefab = isWinter ? winterAttackPrefab : summerAttackPrefab;
  if (const Ref<BiomeSteedAudioSwapper> sounds = isWinter ? winterSteedAudio : summerSteedAudio) sounds->SwapAudio();
  _winterStateCall.Send(winterState, false);

  const int trigger = Animator::StringToHash(isWinter ? "TransformWinter" : "TransformSummer");
  // One machine leads the change: the rider's own, or the host's when nobody rides. With a remote
  // rider, the host swaps the attack and the sounds but leaves the trigger and the pause to the
  // rider's machine.
  const bool movesTheSteed = steed->rider ? steed->HasLocalRider() : NetworkBigBoss::HasWorldAuth();
  if (movesTheSteed || forceAnimation) steed->animator->SetTrigger(trigger);
  if (!movesTheSteed) return;
  steed->PassthroughAnimationSend(trigger);
  // Attack objects of the old form are removed, and the steed stands still while it transforms.
  steed->DespawnAllManualAttackObjects();
  steed->SetImmobile(transformationDuration);
}

void KelpieAbility::ToggleWinterState() {
  SetWantedWinterState(winterState == SeasonState::Winter ? SeasonState::Summer : SeasonState::Winter);
}

void KelpieAbility::SwapWinterState() {
  if (_debugToggle) {
    StopTask(*_debugToggle);
  } else {
    _debugToggle = StartTask(ToggleForever());
  }
}

Task KelpieAbility::ToggleForever() {
  while (true) {
    // The wait comes first, so the first change follows after 5 to 10 seconds.
    co_yield Task::Seconds(Random::Range(5.f, 10.f));
    ToggleWinterState();
  }
}
