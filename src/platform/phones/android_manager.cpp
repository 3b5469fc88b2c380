/*
 * Connects Android's social service to the engagement screen, and passes on stats and achievements
 * while a user is signed in. Signing in is asynchronous: the routine only sends the request, and
 * HandleSignIn deals with the outcome when the service reports it.
 */
#include "platform/phones/android_manager.h"

#include "common/scene/managers.h"
#include "engine/os/device.h"
#include "flow/game.h"
#include "platform/engagement.h"
#include "platform/stats/achievement_manager.h"
#include "platform/stats/stats.h"
#include "routine/routine.h"
#include "saves/prefs_save_data.h"
#include "saves/prefs_x.h"

REFLECT(AndroidManager, Component) { FIELD(leaderboards); }

namespace {

constexpr double CompletePercent = 100.0;

void RememberRefusal(bool refused) {
  // Saved at once, so the choice does not depend on a later save.
  PrefsX::SetBool(Engagement::InitialSignInDenied, refused);
  PrefsX::Save();
}

}  // namespace

void AndroidManager::OnEnable() {
  // One scene serves every platform, so each layer bows out where it does not belong.
  if (Device::platform() != RuntimePlatform::Android) return setEnabled(false);
  AchievementManager::OnAchievementUnlocked.Subscribe(this, &AndroidManager::HandleAchievementUnlocked);
  Stats::OnStatChanged.Subscribe(this, &AndroidManager::HandleStatChanged);
  Application::OnFocusChanged().Subscribe(this, &AndroidManager::HandleFocusChanged);
  Engagement::Inst()->RegisterUserProfilePlatform(this);
}

void AndroidManager::OnStart() {
  social().Activate({.oauthScope = "profile", .requestServerAuthCode = true, .requestIdToken = true});
}

void AndroidManager::OnDisable() {
  AchievementManager::OnAchievementUnlocked.UnsubscribeAll(this);
  Stats::OnStatChanged.UnsubscribeAll(this);
  Application::OnFocusChanged().UnsubscribeAll(this);
}

bool AndroidManager::engagementConfirmNoSignIn() const {
  // Also true while no save is loaded, since an earlier choice cannot be read then.
  return !PrefsSaveData::loaded() || !PrefsSaveData::loaded()->GetBool(Engagement::noUserSelectedPreviously);
}

ISkein<> AndroidManager::InitiateSignIn() {
  if (!initiateSignIn) initiateSignIn = Skein::Create<&AndroidManager::InitiateSignIn_>(this);
  return initiateSignIn;
}

ROUTINE(AndroidManager::InitiateSignIn_);
Routine::Steps AndroidManager::InitiateSignIn_() {
  // The routine ends without waiting for the reply, which may arrive after this component is gone;
  // hence the Ref that is tested first.
  social().Authenticate([self = Ref(this)](bool success) {
    if (self) self->HandleSignIn(success);
  });
  co_return;
}

void AndroidManager::HandleSignIn(bool success) {
  Log::Info("AndroidManager: Sign In {0} ({1})", success ? "Success" : "Failed", social().localUser.userName);
  Engagement::Inst()->HideEngagementText();
  // Show_ may already have finished by now, so the new user is announced from here.
  if (success) Engagement::Inst()->CatchupToFastSignin(userIndex());
  // Any failure counts as a refusal, and a success clears an earlier one.
  RememberRefusal(!success);
}

void AndroidManager::InvalidateCurrentUser() {
  social().SignOut();
  RememberRefusal(true);
}

void AndroidManager::HandleStatChanged(Stat stat) {
  // Stats without an entry in leaderboards give null and are not reported.
  const std::string* leaderboard = leaderboards.Find(stat);
  if (leaderboard && userSignedIn() && AchievementManager::DifficultyAllowsAchievements()) {
    // Sends the stat's whole stored value, not the amount it changed by.
    social().ReportScore(Managers::Inst()->stats->GetInt(stat), *leaderboard);
  }
}

void AndroidManager::HandleAchievementUnlocked(Ref<Achievement> achievement) {
  if (userSignedIn()) social().ReportProgress(achievement->androidID, CompletePercent);
}

void AndroidManager::HandleFocusChanged(bool hasFocus) {
  if (!hasFocus) Game::ShowMenuIfInGame();
}
