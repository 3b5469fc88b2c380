/*
 * Carries the program from its first frame to a loaded global save whose current challenge is
 * ready to play. The sections run one after another: the user is engaged before the filer is set
 * up, and the filer is ready before any save is read. The last section does most of the work
 * through helpers that it awaits in turn: read the save, renew or create the challenge's campaign,
 * fill in a new campaign. It ends by looking for an accepted invitation, which can jump past the
 * island states to joining.
 */
#include "engine/os/device.h"
#include "flow/loading/loader.h"
#include "flow/program/program_routine.h"
#include "platform/cloud/playfab_manager.h"
#include "platform/engagement.h"
#include "platform/phones/android_obb_utils.h"
#include "platform/playstation/ps4_session_manager.h"
#include "platform/xbox/xbox_manager.h"
#include "saves/campaign_save_data.h"
#include "saves/decay_configuration.h"
#include "saves/filer.h"
#include "saves/global_save_data.h"
#include "saves/island_save_data.h"
#include "saves/prefs_x.h"
#include "services/text/language.h"
#include "ui/menu/menu.h"
#include "ui/slots/save_warning_screen.h"
#include "world/challenge/challenge_data.h"
#include "world/challenge/challenge_holder.h"
#include "world/challenge/random_challenge_generation.h"

namespace {

bool IsOn(RuntimePlatform platform) { return Device::platform() == platform; }

bool HasJoinFromDashboard() { return IsOn(RuntimePlatform::XboxOne) && XboxManager::Inst()->joinFromDashboardCached; }

// A daily challenge lasts expireDays days, counted from its own seed. With expireDays 3 and today
// at 100, seeds 98 to 100 are still good and 97 has expired. A seed later than today counts as
// expired too, and so does an options string that yields no seed.
bool HasExpired(const CampaignSaveData& daily, int expireDays) {
  const std::optional<int> day =
      RandomChallengeGeneration::GetSeedFromOptionsString(daily.customChallengeSettingsString);
  const int today = RandomChallengeGeneration::GetDailySeed();
  return !day || *day <= today - expireDays || *day > today;
}

}  // namespace

Routine::Steps ProgramDirector::Run_::Begin() {
  CreateSkeinBehaviourTime();
  Routine::OnGoto().Subscribe(this,
                              [](int, int to) { Log::Info("ProgramDirector begun {0}", static_cast<State>(to)); });
  co_return;
}

Routine::Steps ProgramDirector::Run_::Preload() {
  while (IsOn(RuntimePlatform::Android) && !AndroidObbUtils::IsObbFilePresent()) co_yield Wait::ForUpdate;
  if (IsOn(RuntimePlatform::Switch)) co_yield Wait::For().Seconds(0.5f);
  if (const Ref<Scene> first = Scenes::FirstLoaded(); !first || first->name() != LoaderScene) {
    // Waiting is off only around the load call. It has to be on again before the yield at the end
    // of this section.
    Routine::SetWaitEnabled(false);
    Scenes::Load(LoaderScene);
    Routine::SetWaitEnabled(true);
  }
  co_yield Wait::ForUpdate;
}

Routine::Steps ProgramDirector::Run_::LoadingLoaderScene() { co_yield Wait::ForUpdate; }

// UserCheck jumps back here when the user has changed, so this section and those after it must
// stand being run more than once.
Routine::Steps ProgramDirector::Run_::Engagement_() {
  if (IsOn(RuntimePlatform::XboxOne)) Filer::FlushFiler();
  // Whoever comes in through an invitation, or has denied the first sign-in before, is not asked.
  // The flush stands above this exit so that it happens on Xbox One in either case.
  if (HasJoinFromDashboard() || PrefsX::GetBool(::Engagement::InitialSignInDenied)) co_return;
  co_yield ::Engagement::Inst()->Show()->Call();
}

Routine::Steps ProgramDirector::Run_::InitialisingFiler() { co_yield Filer::Init()->Call(); }

Routine::Steps ProgramDirector::Run_::ShowSaveWarningScreen() {
  co_yield SaveWarningScreen::Inst()->ShowWarningScreen()->Call();
}

Routine::Steps ProgramDirector::Run_::PlayfabLogin() {
  if (!Menu::Inst()->cloudSavesEnabled) co_return;
  PlayfabManager::Inst()->Init();
  // Without a signed-in user the launch simply goes on, with no login attempted.
  if (PlayfabManager::Inst()->IsUserSignedIn()) co_yield PlayfabManager::Inst()->tryAutoLogin->Call();
}

Routine::Steps ProgramDirector::Run_::LoadingGlobalSaveData() {
  Loader::Inst()->ShowProgress(ILoader::Step::CheckSave, 0.5f, true);
  Language::LoadPreferredLanguage();
  co_yield LoadGlobalSave();
  // An expo launch drops the stored campaign and the loaded island before the challenge and the
  // campaign are looked at.
  if (Loader::Inst()->isExpo()) {
    co_yield GlobalSaveData::TryDeleteCampaign()->Call();
    IslandSaveData::ClearLoaded();
  }
  co_yield Wait::For().RealSeconds(0.5f);
  co_yield ReconcileChallenge();

  // Taken only now, because ReconcileChallenge may have deleted or created a campaign record.
  CampaignSaveData& campaign = *CampaignSaveData::current();
  // The exchange clears the request as it reads it, so one request gives one new look. It stands
  // first so that the request is cleared for a new campaign as well. Loss makes the request when
  // the crown passes on.
  if (std::exchange(campaign.needsPlayerReroll, false) || campaign.isNew()) {
    campaign.RandomizePlayerOneAppearance();
    campaign.RandomizePlayerTwoAppearance();
  }
  if (campaign.isNew()) campaign.SetCurrentBiome(0);
  GiveChallengeSteeds();
  DecayConfiguration::Preload();
  // Last, because it may jump to JoiningGame, and nothing placed after it would then run.
  co_yield CheckForPendingJoin();
}

// A save is given up only when it is missing or damaged, and even a damaged one is kept.
Routine::Steps ProgramDirector::Run_::LoadGlobalSave() {
  using namespace SaveLoadResultX;
  // Comes round again only for a failure that no branch below settles, and only if the player asks
  // for another attempt in RetryOrQuit.
  for (;;) {
    co_yield GlobalSaveData::TryLoad()->Call();
    const SaveLoadResult result = GlobalSaveData::TryLoad()->popReturnValue();
    if (!IsFailure(result)) co_return;
    Language::SetPreferredLanguage();

    if (IsMissing(result)) co_return;
    if (InvalidVersion(result)) {
      const auto& prompt = Menu::Inst()->showLoadInvalidVersionPrompt;
      co_yield prompt->Call();
      // Quit completes the routine, so the deletion below is reached only when the player has
      // chosen to go on. A save of the wrong version is deleted, while a damaged one goes to
      // SetAsideAll.
      if (prompt->popReturnValue() == LoadInvalidVersionResponse::Quit) co_yield Quit();
      co_yield GlobalSaveData::TryDelete()->Call();
      co_return;
    }
    if (IsCorrupted(result)) {
      co_yield ReportDamage("menuGlobalDataCorrupted");
      co_return GlobalSaveData::SetAsideAll();
    }
    co_yield RetryOrQuit("menuGlobalDataCorrupted");
  }
}

// Sees to it that the current challenge, if there is one, has a campaign record; an id of 0 means
// that there is none. A daily challenge is renewed before the lookup, because the renewal may
// delete the record, and the lookup then leads to a new one.
Routine::Steps ProgramDirector::Run_::ReconcileChallenge() {
  const int id = GlobalSaveData::loaded()->currentChallenge();
  if (id == 0) co_return;
  const Ref<ChallengeData> challenge = ChallengeData::Current();
  if (challenge && challenge->challengeType == ChallengeData::ChallengeType::DailyChallengeIsland) {
    co_yield RenewDailyChallenge();
  }
  GlobalSaveData& global = *GlobalSaveData::loaded();
  if (!global.FindCampaignForChallengeId(id))
    global.CreateChallengeSaveData(id, global.currentChallengePlayedInMultiplayer);
}

Routine::Steps ProgramDirector::Run_::RenewDailyChallenge() {
  // Drops an override left from before, so that the base below is the challenge's plain data and
  // not an earlier day's variant.
  ChallengeHolder::Inst()->RestoreChallengeDataOverride();
  const Ref<ChallengeData> base = ChallengeData::Current();
  Ref<ChallengeData> daily;

  const CampaignSaveData* begun = GlobalSaveData::loaded()->FindCampaignForChallengeId(base->id);
  if (begun && !begun->isNew()) {
    if (HasExpired(*begun, base->dailyChallengeExpireDays)) {
      co_yield Menu::Inst()->showGenericDialog->Call(Language::Get("modalDailyChallengeExpired"));
    } else {
      // A run under way is generated again from its stored options, so it keeps the settings that
      // it was begun with.
      daily = RandomChallengeGeneration::GenerateFromOptionsString(base, begun->customChallengeSettingsString);
    }
  }
  // Still null when the run is missing, not yet begun or expired. The multiplayer flag is copied
  // before the deletion, so the new challenge gets the old value whatever the deletion does to the
  // save.
  if (!daily) {
    const bool multiplayer = GlobalSaveData::loaded()->currentChallengePlayedInMultiplayer;
    co_yield GlobalSaveData::TryDeleteChallenge()->Call(base->id);
    daily = RandomChallengeGeneration::GenerateDailyChallengeData(base, multiplayer);
  }
  ChallengeHolder::Inst()->SetChallengeDataOverride(daily);
}

// On a console the program may have been started by accepting an invitation.
Routine::Steps ProgramDirector::Run_::CheckForPendingJoin() {
  if (HasJoinFromDashboard()) {
    Log::Error("Found a pending join request during initialisation");
    co_yield XboxManager::Inst()->DoJoinInjection();
    co_yield Routine::Goto(State::JoiningGame);
  }
  if (!IsOn(RuntimePlatform::PS4)) co_return;
  const Ref<PS4SessionManager> sessions = PS4SessionManager::Inst;
  if (std::string sessionId; sessions && sessions->PollFastJoinSessionId(sessionId)) {
    Log::Error("Found a pending join request");
    co_yield sessions->HandleJoinInjection->Call(sessionId);
    // The handler reports whether the join can go ahead. If not, the launch runs on to the
    // player's own island.
    if (sessions->HandleJoinInjection->popReturnValue()) co_yield Routine::Goto(State::JoiningGame);
  }
}
