/*
 * Plays out the endings of an island's run on the peer that keeps the campaign: loss, the end of a
 * challenge, the defeat of the greed, and sailing away. Loss and sailing away first change the
 * campaign record, then save, and only then tell the client that the land has changed; steps moved
 * across the save would be missing from it. Most paths set a result and jump to Quitting. A
 * victory goes back to playing, or on to Loss if the crown is gone, and a loss within a challenge
 * goes on to ChallengeEnd.
 */
#include "buildings/ship/boat.h"
#include "economy/hermits/hermit.h"
#include "enemies/portals/portal.h"
#include "enemies/waves/enemy_manager.h"
#include "engine/input/input.h"
#include "flow/run/run_routine.h"
#include "flow/run/victory_stats.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "powers/items/item_type.h"
#include "presentation/camera/main_camera.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "saves/decay_configuration.h"
#include "saves/global_save_data.h"
#include "saves/island_save_data.h"
#include "services/audio/audio_emitter.h"
#include "services/audio/audio_manager.h"
#include "services/input/inactive_input_detector.h"
#include "services/input/input_action_ids.h"
#include "services/input/touch_controls.h"
#include "ui/ingame/interface_overlay.h"
#include "ui/menu/menu.h"
#include "world/biome/biome_holder.h"
#include "world/cave/cave_helper.h"
#include "world/challenge/challenge_data.h"

namespace {

using ShowPos = InfoText::ShowPos;

// Lands 0 to 4 have a record each. Their stats must follow FastestEscapeLandOne without a gap,
// because SailingAway adds the land's index to it.
constexpr int landsWithEscapeRecords = 5;

// Lists an enum's values from 0 up to, but not including, Total: a Total of 3 gives 0, 1 and 2.
// The enum must be numbered from 0 without gaps.
template <class Enum>
std::vector<Enum> UpToTotal() {
  std::vector<Enum> values;
  for (int value = 0; value < ToBits(Enum::Total); ++value) values.push_back(static_cast<Enum>(value));
  return values;
}

/// What gems have unlocked stays unlocked for the heir, who must pay for it again in coins.
void LockCompanionsAway(CampaignSaveData& campaign) {
  for (const SteedType steed : UpToTotal<SteedType>()) {
    if (campaign.GetSteedStatus(steed).position == SteedPosition::GemLocked) continue;
    campaign.SetSteedStatus(steed, SteedPosition::CoinLocked, 0, 0);
  }
  // Set after the loop, which may just have locked the two default steeds along with the others.
  // Each monarch needs a steed to begin the new reign on.
  campaign.SetSteedStatus(SteedType::P1Default, SteedPosition::Ridden, 0, 0);
  campaign.SetSteedStatus(SteedType::P2Default, SteedPosition::Ridden, 1, 0);
  for (const HermitType hermit : UpToTotal<HermitType>()) {
    if (campaign.GetHermitStatus(hermit).position == HermitPosition::GemLocked) continue;
    campaign.SetHermitStatus(hermit, HermitPosition::CoinLocked, 0, 0);
  }
  // Dogs have no gem-locked case: both are locked, whatever their state was.
  for (const int dog : {0, 1}) campaign.SetDogStatus(DogPosition::Locked, 0, {}, {}, 0, dog);
  for (const Deity deity : UpToTotal<Deity>()) {
    if (CampaignSaveData::GetDeityStatus(deity, &campaign) != DeityStatus::GemLocked)
      campaign.SetDeityStatus(deity, DeityStatus::CoinLocked);
  }
}

// Must run before Loss saves, since it changes both the campaign and what the island's save will
// hold. The reign is counted up before it is copied into the stats, so the two agree.
void PassCrownToHeir(CampaignSaveData& campaign) {
  const Managers& managers = *Managers::Inst();
  ++campaign.reign;
  managers.dominion->playerOne->setEquippedItemOfPower(ItemType::None);
  managers.dominion->playerTwo->setEquippedItemOfPower(ItemType::None);
  managers.stats->SetStat(Stat::Reign, campaign.reign);
  managers.stats->SetStat(Stat::DiedAfterUpdate, 1);
  // Cleared so that the heir can be shown the hint again and starts with no item counted as
  // equipped, in line with the two monarchs' emptied slots above.
  for (const Stat stat : {Stat::SeenCrownLostHint, Stat::ItemsOfPowerEquipped, Stat::P2_ItemsOfPowerEquipped}) {
    managers.stats->SetStat(stat, 0);
  }
  LockCompanionsAway(campaign);
  // The campaign now lists the hermits as locked, so those standing on the island must not come
  // back out of its save.
  for (const Ref<Hermit>& hermit : managers.dominion->hermits) hermit->persistent()->DontPersistInstance();
}

/// The islands decay for so many days between two reigns.
float LossPenaltyDays(const CampaignSaveData& campaign) {
  // A campaign that overrides the decay properties brings its own figure; otherwise the shared
  // configuration applies.
  return campaign.overrideDecayProps ? campaign.decayProps.lossPenaltyDays
                                     : DecayConfiguration::Inst()->props.lossPenaltyDays;
}

// Call this once the new land has been set, because companions are written to
// campaign.currentLand. A hermit who is a passenger or roaming comes along wherever it was last
// recorded. A dog comes only from the outgoing land: on a voyage from land 1 to land 2, a dog
// roaming on 1 moves to 2, and one on 0 stays there.
void BringCompanionsAlong(CampaignSaveData& campaign, int outgoingLand) {
  for (const HermitType hermit : UpToTotal<HermitType>()) {
    const HermitPosition position = campaign.GetHermitStatus(hermit).position;
    if (position != HermitPosition::Passenger && position != HermitPosition::Roaming) continue;
    campaign.SetHermitStatus(hermit, HermitPosition::Roaming, 0, campaign.currentLand);
  }
  for (const int dog : {0, 1}) {
    const DogStatus status = campaign.GetDogStatus()[dog];
    if (status.position != DogPosition::Roaming || status.land != outgoingLand) continue;
    campaign.SetDogStatus(DogPosition::Roaming, campaign.currentLand, {}, {}, 0, dog);
  }
}

/// Those who sail are no longer part of the island that they leave.
void LeaveCrewOutOfSave(Boat& boat) {
  for (const Ref<Persistent>& aboard : boat.GetComponentsInChildren<Persistent>(true)) {
    // The search also finds the boat itself, which stays in the save, and the players, who are
    // left as they are.
    if (aboard->object() != boat.object() && !aboard->GetComponent<Player>()) aboard->DontPersistInstance();
  }
  // Lifted here because SailingAway saves right after this call.
  boat.ShouldBlockSaving = false;
}

// The first stat counts crowned players under local control, the second counts the victory once.
// Two such players add 2 and 1; a partner who plays on another machine adds nothing to the first.
void CountSurvivedBombing() {
  const Managers& managers = *Managers::Inst();
  for (const int playerId : {0, 1}) {
    const Ref<Player> player = managers.dominion->GetPlayer(playerId);
    if (player && player->hasLocalAuthority && player->hasCrown)
      managers.stats->Increment(Stat::PortalsSurvivedWithCrown);
  }
  managers.stats->Increment(Stat::DeathlessCaveBombings);
}

}  // namespace

Routine::Steps Game::Run_::AnnounceAndWaitForPlayer(RunFlag ending) {
  self->interfaceOverlay->StartFullscreenResultNotification(ending);
  // Input is looked at only after these seconds, so a press made during the announcement does not
  // cut it short.
  co_yield Wait::For().Seconds(3.f);

  const auto pressed = [](int playerId) {
    return Input::GetPlayer(playerId).GetButtonDown(InputActionIds::Pay) || IsPushingStick(playerId);
  };
  const Wait advanced = Wait::For().ArgValue(signalArgument, RunSignal::AdvanceEnding);
  const Wait joining = Wait::For().ArgValue(flagArgument, RunFlag::JoinRemoteGame);
  self->interfaceOverlay->ShowContinuePrompt();
  // Either player can go on with the pay button or the stick, and the AdvanceEnding signal does
  // the same. A request to join or a changed user ends the wait too, for the check below to deal
  // with.
  co_yield advanced | joining | [pressed] { return pressed(0) || pressed(1) || UserChanged(); };
  // Hidden before the check, which may leave for good and would otherwise leave the prompt on the
  // screen.
  self->interfaceOverlay->HideContinuePrompt();
  co_yield UserAndJoinCheck();
}

Routine::Steps Game::Run_::Loss() {
  const Ref<Managers> managers = Managers::Inst();
  // Read before the mark is cleared below, since the cave helper and the choice of camera still
  // depend on it.
  const bool inCave = self->CaveDeath();
  managers->audioManager->FadeCurrentTrack();
  CampaignSaveData::current()->StartNewReign();
  self->SetCaveDeath(false);
  result = Result::Lost;

  NetworkBigBoss::EnterUnjoinableSegment();
  FreezeForEnding();
  managers->enemies->Retreat();
  OnGameEnd();
  OnLose();
  // The client hears of a loss and of running out of time by different messages. A loss that
  // follows a victory arrives here with the flag set to Lost by GreedDefeat.
  flag == RunFlag::Lost ? self->SendLoseToClient() : self->SendTimeUpToClient();
  self->gameOverSound->Play();

  // Kept because the campaign may go back to land 0 below, while the save has to be made for the
  // island that was lost.
  const int lostLand = CampaignSaveData::current()->currentLand;
  const std::optional<int> quickDecayDays = flagArgs.quickDecayDays;
  {
    CampaignSaveData& campaign = *CampaignSaveData::current();
    const double penaltyDays = static_cast<double>(LossPenaltyDays(campaign));
    PassCrownToHeir(campaign);
    managers->caveHelper->OnLoss(inCave);
    // With quickDecayDays at 10, the campaign ages by 10 days and stays on its land. Without it,
    // the campaign ages by the penalty days and starts over from land 0. The mourning further down
    // is skipped in the quick case as well.
    campaign.playTimeDays += quickDecayDays ? *quickDecayDays : penaltyDays;
    if (!quickDecayDays) campaign.SetCurrentLand(0);
  }

  // A challenge is not saved here, because ChallengeEnd deletes its record and then saves the
  // global data.
  if (!InChallenge()) co_yield self->saveGameWithFailurePrompt->Call(lostLand);
  co_yield Wait::For().Seconds(2.f);
  co_yield UserCheck();
  if (!InChallenge()) co_yield RestartCheck();
  if (!quickDecayDays) co_yield MournTheCrown(inCave);

  // A challenge leaves at this point and sends its own change of land from ChallengeEnd. What
  // follows is for the campaign alone.
  if (InChallenge()) co_yield Routine::Goto(State::ChallengeEnd);
  CampaignSaveData::current()->needsPlayerReroll = true;
  self->SendLandChangeToClient();
  co_yield Routine::Goto(State::Quitting);
}

Routine::Steps Game::Run_::MournTheCrown(bool inCave) {
  // After a death in the cave the cameras are left where they are, and the two seconds spent on
  // the monarchs are dropped.
  if (!inCave) {
    self->_mainCamera->SetTarget(Managers::Inst()->dominion->playerOne->object(), false, false);
    self->_secondCamera->SetTarget(Managers::Inst()->dominion->playerTwo->object(), false, false);
    co_yield Wait::For().Seconds(2.f);
  }
  if (!InChallenge()) co_yield ShowHintFor(Hint::CrownLost, ShowPos::PlayerOne, 5.f);
  co_yield Wait::For().Seconds(1.f);
  // The flag tells the overlay whether to announce a loss or the end of the time.
  co_yield AnnounceAndWaitForPlayer(flag);
}

Routine::Steps Game::Run_::ChallengeEnd() {
  const Ref<Managers> managers = Managers::Inst();
  const Ref<Menu> menu = Menu::Inst();
  co_yield Wait::For().Seconds(1.f);
  Time::setTimeScale(1.f);
  self->ReleasePlayers();
  managers->audioManager->MuteGameSound();
  OnGameEnd();

  // The rank has to be settled before the panel opens and before the record that holds it is
  // deleted further down.
  CampaignSaveData::current()->UpdateChallengeRank(Stat::Null);
  // Backing out stays blocked until the end of this section. No path leaves in between, and an
  // early exit added here would have to allow it again.
  menu->menuBackoutAllowed = false;
  co_yield menu->showChallengeRankUpPanel->Call();

  managers->enemies->Retreat();
  managers->director->playing = false;
  managers->enemies->StopEndlessNight();
  managers->audioManager->PlayTrack(self->victoryMusic, 0.f);
  Log::Info("RANK: {0}", CampaignSaveData::current()->challengeRank);
  // Comes after the rank has been logged, since the rank is read from the record that goes now.
  // The save that follows makes the deletion last.
  co_yield GlobalSaveData::TryDeleteChallenge()->Call(ChallengeData::Current()->id);
  co_yield GlobalSaveData::TrySave()->Call();

  const ChallengeRankupPanelResult answer = menu->showChallengeRankUpPanel->popReturnValue();
  Log::Info("Challenge end panel: {0}", answer);
  // Anything but a restart counts as the end of the challenge for now. The challenge menu below
  // may replace that, and closing the list without a choice keeps it.
  result = answer == ChallengeRankupPanelResult::Restart ? Result::RestartChallenge : Result::EndChallenge;
  if (answer == ChallengeRankupPanelResult::ChallengeMenu) {
    // Both are reset before the list opens, so closing it without a choice leaves no challenge
    // current; ReconcileChallenge reads 0 as none.
    GlobalSaveData::loaded()->setCurrentCampaign(0);
    GlobalSaveData::loaded()->setCurrentChallenge(0);
    co_yield menu->showChallengesPanel->Call();
    const ChallengePanelResult next = menu->showChallengesPanel->popReturnValue();
    Log::Info("challenge panel result: {0}", next);
    if (next == ChallengePanelResult::LoadChallenge) result = Result::LoadChallenge;
    if (next == ChallengePanelResult::StartNew) result = Result::StartNewChallenge;
  }
  self->SendLandChangeToClient();
  menu->menuBackoutAllowed = true;
  co_yield Routine::Goto(State::Quitting);
}

Routine::Steps Game::Run_::GreedDefeat() {
  const Ref<Managers> managers = Managers::Inst();
  managers->stats->Increment(Stat::GreedIslandsDefeated);
  self->_mainCamera->SetTarget(CaveMouthX(), self->CaveDeath());
  self->_secondCamera->SetTarget(CaveMouthX(), self->CaveDeath());
  co_yield Wait::For().Seconds(1.f);

  FreezeForEnding();
  managers->stats->SetBool(Stat::Won, true);
  managers->enemies->Retreat();
  managers->audioManager->MuteGameSound();
  OnGameEnd();
  self->SendGreedDefeatToClient();
  self->victoryMusic->Play();
  // Comes before the save, so that it is kept, and before the test for the credits, which counts
  // completed islands and has to include this one.
  CampaignSaveData::current()->SetIslandSecured(CampaignSaveData::current()->currentLand);
  self->interfaceOverlay->ShowVignette();
  co_yield Wait::For().Seconds(2.f);
  if (!InChallenge()) co_yield ShowHintFor(Hint::GreedDefeated, ShowPos::Current, 3.f);

  // Made in a challenge too, unlike the save in Loss, because play may go on from here.
  co_yield self->saveGameWithFailurePrompt->Call(self->currentLand);
  co_yield UserCheck();
  co_yield RestartCheck();

  // The world stands still while the panels are open. ResumeAfterVictory is called once they have
  // closed and the user has been checked.
  Time::setTimeScale(0.f);
  if (!InChallenge()) {
    using namespace VictoryStats;
    const Set subjects = Subjects(SoldiersOfBiome(BiomeHolder::Inst()->BiomeIndex()));
    // With five islands, the first four to be secured give false and the fifth gives true. A later
    // victory in a finished campaign rolls the credits again.
    const bool rollCredits =
        CampaignSaveData::current()->NumIslandsCompleted() == CampaignSaveData::current()->MaxIslands();
    co_yield Menu::Inst()->showStatsAndCredits->Call(Panel(reign, Read(reign)), Panel(subjects, Read(subjects)),
                                                     rollCredits);
  }
  co_yield UserCheck();
  ResumeAfterVictory();
  self->ReturnInputToMonarchs();

  // A victory can cost the crown. The island stays secured, as it has already been saved, but the
  // run then ends as a loss.
  const bool crownIsWorn = bool(managers->dominion->GetNearestPlayer(0.f, true));
  if (self->CaveDeath() || !crownIsWorn) {
    if (!self->CaveDeath()) Log::Info("[CAVE] End of greed defeat, no crown");
    // Loss picks its message to the client and its announcement by this flag, so it must be set
    // before the jump.
    flag = RunFlag::Lost;
    co_yield Routine::Goto(State::Loss);
  }
  CountSurvivedBombing();
  self->_mainCamera->SetTarget(managers->dominion->playerOne->object());
  const Ref<Player> playerTwo = managers->dominion->GetPlayer(1);
  if (playerTwo && self->_secondCamera) self->_secondCamera->SetTarget(playerTwo->object());
  managers->audioManager->MuteNone();
  co_yield Routine::Goto(State::Playing);
}

Routine::Steps Game::Run_::SailingAway() {
  const Ref<Managers> managers = Managers::Inst();
  if (const auto detector = InactiveInputDetector::Inst()) detector->Suppress();
  managers->touchControls->SetTouchHintsVisible(false);
  managers->stats->Increment(Stat::SailedAwayTimes);
  managers->stats->Increment(Stat::SailedAwayFromIslandTimes);
  if (Managers::IsP2Active()) managers->stats->Increment(Stat::SailedAwayTimesCoop);

  result = Result::SailedAway;
  FreezeForEnding();
  managers->enemies->Retreat();
  for (const Ref<Portal>& portal : managers->dominion->AllPortals()) portal->FlushSpawnQueue();
  managers->director->ClearAllEvents(false);
  while (managers->dominion->boat->state < BoatState::Sailing) co_yield Wait::ForUpdate;

  // Waits for the boat to be under way: the client is not told of the departure before that.
  OnGameEnd();
  self->SendSailAwayToClient();
  self->victoryMusic->Play();
  // Done while the current land is still the one being left, as ChooseNextLand changes it later.
  CampaignSaveData::current()->PopulateCarryForward();
  const int outgoingLand = CampaignSaveData::current()->currentLand;
  // Empty when no further land was unlocked, and then nothing is deleted. Otherwise a save that is
  // still stored for the newly unlocked land is removed, so that the land begins afresh.
  const std::optional<int> unlockedLand = CampaignSaveData::current()->UnlockNextLand();
  if (unlockedLand) {
    co_yield IslandSaveData::TryDelete()->Call(GlobalSaveData::loaded()->currentCampaign(), *unlockedLand,
                                               CampaignSaveData::current()->challengeId);
  }
  if (!InChallenge() && self->currentLand >= 0 && self->currentLand < landsWithEscapeRecords) {
    // Land 2 uses the stat two places after FastestEscapeLandOne. The smaller figure is kept: 12
    // days followed by 9 leaves 9, and a later 11 changes nothing.
    const auto record = static_cast<Stat>(ToBits(Stat::FastestEscapeLandOne) + self->currentLand);
    managers->stats->SetMin(record, managers->director->CurrentIslandDays());
  }

  self->interfaceOverlay->ShowVignette();
  co_yield Wait::For().Seconds(4.f);
  co_yield AnnounceAndWaitForPlayer(RunFlag::SailAway);
  // An expo run starts the campaign over, so it leaves before a next land is chosen and before
  // anything is saved.
  if (managers->director->doExpoRun) {
    self->SendLandChangeToClient();
    co_yield QuitWith(Result::RestartCampaign);
  }
  self->interfaceOverlay->Hide(1.f);
  co_yield ChooseNextLand(unlockedLand);

  // The order matters: ChooseNextLand has set the new land, the companions are moved to it, the
  // crew is taken out of the old island, and only then is that island saved under outgoingLand.
  BringCompanionsAlong(*CampaignSaveData::current(), outgoingLand);
  LeaveCrewOutOfSave(*managers->dominion->boat);
  co_yield self->saveGameWithFailurePrompt->Call(outgoingLand);
  co_yield UserCheck();
  co_yield RestartCheck();
  self->SendLandChangeToClient();

  const Ref<ChallengeData> challenge = ChallengeData::Current();
  // With endless lands, the island just left is not kept. It is deleted after the save above,
  // which would otherwise write it again, so a return to the same index does not find it.
  if (challenge && challenge->GetOption(OptionalBehaviours::EndlessLands)) {
    co_yield IslandSaveData::TryDelete()->Call(-1, outgoingLand, challenge->id);
  }
  co_yield Routine::Goto(State::Quitting);
}

Routine::Steps Game::Run_::ChooseNextLand(std::optional<int> unlockedLand) {
  const Ref<ChallengeData> challenge = ChallengeData::Current();
  std::optional<int> next = unlockedLand;
  // The map is offered in the campaign and in challenges of three or more lands. With two lands
  // there is nothing to choose, and with fewer the unlocked land, if there is one, is taken.
  if (!challenge || challenge->levelConfigs.size() >= 3) {
    co_yield Menu::Inst()->showMapAndTimeline->Call(MapTimelineOptions{
        .userCanSelectLand = true,
        .updateReign = !challenge,
        .initiallyFocusedLand = self->currentLand,
        .targetFocusedLand = unlockedLand.value_or(self->currentLand),
    });
    next = Menu::Inst()->showMapAndTimeline->popReturnValue();
  } else if (challenge->levelConfigs.size() == 2) {
    // The two lands take turns: from 0, (0 + 1) % 2 gives 1, and from 1, (1 + 1) % 2 gives 0.
    next = (CampaignSaveData::current()->currentLand + 1) % 2;
  }
  // Checked before the land is set, so a changed user or a request to join leaves the campaign on
  // its old land. With no next land it stays there as well.
  co_yield UserAndJoinCheck();
  if (next) CampaignSaveData::current()->SetCurrentLand(*next);
}
