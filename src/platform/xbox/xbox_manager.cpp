// Who plays on an Xbox, and what the console is told of the game's progress.

#include "platform/xbox/xbox_manager.h"

#include "common/scene/managers.h"
#include "engine/input/controller.h"
#include "engine/input/input.h"
#include "engine/os/device.h"
#include "flow/game.h"
#include "flow/program_director.h"
#include "net/network_big_boss.h"
#include "net/transport/engine_net_router.h"
#include "platform/engagement.h"
#include "platform/rich_presence.h"
#include "platform/stats/achievement.h"
#include "platform/stats/achievement_manager.h"
#include "platform/stats/stats.h"
#include "platform/xbox/data_platform_events.h"
#include "routine/routine.h"
#include "ui/menu/menu.h"

REFLECT(XboxManager, Component) { FIELD(eventsManifest); }

ROUTINE(XboxManager::InitiateSignIn_);
ROUTINE(XboxManager::CheckOnlinePrivilege_).Slots("onlineAllowed");

namespace {

// Passed as the progress of an achievement, so each unlock is reported as finished in one step,
// never in part.
constexpr int AchievementComplete = 100;
constexpr uint32_t SecondPad = 1;
constexpr float PadSettleSeconds = 1.f;

/// The console's name for each statistic that it keeps.
const std::vector<std::pair<Stat, const char*>>& ReportedStatistics() {
  // Built once, at the first call, and shared afterwards. A statistic missing from this list is
  // ignored by HandleOnStatChanged; adding a pair is enough to have it reported.
  static const std::vector<std::pair<Stat, const char*>> reported{{Stat::NumberOfGamesStarted, "REIGNSCOMPLETE"},
                                                                  {Stat::GreedIslandsDefeated, "GREEDDEFEATES"},
                                                                  {Stat::MoneyCollected, "MONEY"},
                                                                  {Stat::TotalCrownsLost, "CROWNSLOST"}};
  return reported;
}

/// The program has got past its first states, and the game's user is settled.
bool IsPastStartUp() { return static_cast<int>(ProgramDirector::state()) > 4; }

}  // namespace

// Coming and going

void XboxManager::OnEnable() {
  // Returns before anything is subscribed, so on other platforms no service is created and no
  // handler is attached.
  if (!onCompatiblePlatform()) return setEnabled(false);
  Game::OnGameStart.Subscribe(this, &XboxManager::HandleOnGameStart);
  AchievementManager::OnAchievementUnlocked.Subscribe(this, &XboxManager::HandleOnAchievementUnlocked);
  Stats::OnStatChanged.Subscribe(this, &XboxManager::HandleOnStatChanged);
  // The services are created before any handler is attached to the console's user notices.
  CreateServices();
  // These stay when the layer is disabled. Subscribing again at the next enable adds nothing: a listener is kept once.
  SubscribeToUsers();
  Input::OnControllerConnected().Subscribe(this, &XboxManager::HandleControllerConnected);
  _localAddr = XboxServices::AddressOf("127.0.0.1", EngineNetRouter::port);
  console().OnLocalAddressChanged.Subscribe(this, &XboxManager::OnLocalSdaChanged);
  Engagement::Inst()->RegisterUserProfilePlatform(this);
  CreateLobbyRoutine();
  console().OnOnlineStateChanged.Subscribe(this, &XboxManager::HandleOnlineStateChanged);
}

// Ends the subscriptions to the game, achievements, statistics and online state. User notices
// still arrive while the layer is disabled, so SetUser can still run then.
void XboxManager::OnDisable() {
  if (!onCompatiblePlatform()) return;
  Game::OnGameStart.UnsubscribeAll(this);
  AchievementManager::OnAchievementUnlocked.UnsubscribeAll(this);
  Stats::OnStatChanged.UnsubscribeAll(this);
  console().OnOnlineStateChanged.UnsubscribeAll(this);
}

void XboxManager::CreateServices() {
  XboxServices& services = console();
  services.CreateUsersService();
  services.InitialiseDataPlatform();
  services.CreateAchievementsService();
  services.CreateStatisticsService();
  services.CreateStorageService();
  services.CreateConsoleUtilities();
  services.CreateFriendsService();
  services.CreateNetworkingService();
  services.CreateRealTimeActivityService();
  // The manifest's text comes from the reflected field, so it has to be filled in before the
  // component is enabled.
  services.LoadEventManifest(eventsManifest);
}

void XboxManager::SubscribeToUsers() {
  XboxServices& services = console();
  services.OnSignInComplete.Subscribe(this, &XboxManager::HandleOnSignInComplete);
  services.OnAppCurrentUserChanged.Subscribe(this, &XboxManager::HandleOnAppCurrentUserChanged);
  services.OnSignOutStarted.Subscribe(this, &XboxManager::HandleOnSignOutStarted);
  services.OnUsersChanged.Subscribe(this, &XboxManager::HandleOnUsersChanged);
  services.OnUserSignIn.Subscribe(this, &XboxManager::HandleOnUserSignIn);
  services.OnUserSignOut.Subscribe(this, &XboxManager::HandleOnUserSignOut);
}

void XboxManager::HandleControllerConnected(Controller& controller) {
  Log::Info("Controller connected: #{0}", controller.id);
}

void XboxManager::OnLocalSdaChanged() {
  if (onCompatiblePlatform()) Log::Error("[XPOST] OnLocalSdaChanged: Changed  New: {0}", _localAddr);
}

void XboxManager::OnUpdate() {
  // Runs ahead of the early return below, so the lobby is served even during start-up or with no
  // user.
  UpdateMultiplayer();
  if (!IsPastStartUp() || !_currentUser) return;
  // _currentUser is a stored value that does not follow the console, so the user is looked up
  // again by id on each update. A user who is gone or signed out is dropped. The next update then
  // stops at the check above, so one loss raises the index once.
  const std::optional<XboxUser> stillThere = console().FindUserById(_currentUser->Id);
  if (!stillThere || !stillThere->IsSignedIn) InvalidateCurrentUser();
}

// The user

ISkein<> XboxManager::InitiateSignIn() {
  // The handle is made at the first call and then reused, so all callers share one routine.
  // InitiateSignIn_ is static, hence no instance is passed.
  if (!initiateSignIn) initiateSignIn = Skein::Create<&XboxManager::InitiateSignIn_>();
  return initiateSignIn;
}

std::string XboxManager::GetUsername() const {
  return onCompatiblePlatform() && _currentUser ? _currentUser->GameDisplayName : "";
}

std::string XboxManager::GetUserID() const {
  return onCompatiblePlatform() && _currentUser ? std::to_string(_currentUser->Id) : "";
}

// The user arrives through the console's sign-in notice.
Routine::Steps XboxManager::InitiateSignIn_() { co_return; }

ISkeinReturn<bool> XboxManager::CheckOnlinePrivilege() {
  // Kept and shared like the sign-in handle, but bound to this instance because the routine writes
  // onlineEntitled.
  if (!_checkOnlinePrivilege) _checkOnlinePrivilege = Skein::Create<&XboxManager::CheckOnlinePrivilege_>(this);
  return _checkOnlinePrivilege;
}

Routine::Steps XboxManager::CheckOnlinePrivilege_(Routine::Return<bool>&) {
  onlineEntitled = false;
  co_return;
}

void XboxManager::InvalidateCurrentUser() {
  _currentUser.reset();
  // The index is a change counter and not a place in a list: it goes up here and in SetUser, and
  // is never lowered. Code that compares it with an earlier value notices the change, even from
  // one user to none.
  ++_userIndex;
}

std::string XboxManager::UserNameWithFallback(int userId) { return UserDebugId(console().FindUserById(userId)); }

// Gives an empty string when there is no user, so the log lines can take any id, including one the
// console no longer knows.
std::string XboxManager::UserDebugId(const std::optional<XboxUser>& user) {
  return user ? user->GameDisplayName : std::string();
}

// An empty newUser is allowed and leaves nobody signed in. Both names are logged first, because
// the move below empties newUser's name and replaces the old user.
void XboxManager::SetUser(std::optional<XboxUser> newUser) {
  Log::Error("SetUser. newUser={0} currentUser={1}", newUser ? newUser->GameDisplayName : "",
             _currentUser ? _currentUser->GameDisplayName : "");
  _currentUser = std::move(newUser);
  ++_userIndex;
  // GetUsername reads _currentUser, so the panel must be updated after the assignment. The menu
  // may not exist yet, in which case the panel is skipped.
  if (const Ref<Menu> menu = Menu::Inst()) menu->SetRemoteUserPanel(GetUsername(), "--");
  OnRequestPresenceRefresh();
}

void XboxManager::HandleOnSignInComplete(int result, int userId) {
  Log::Error("XboxManager.HandleOnSignInComplete {0}, {1}", result, UserNameWithFallback(userId));
  // An id that the console does not find gives an empty user, which clears the current one.
  SetUser(console().FindUserById(userId));
}

void XboxManager::HandleOnUserSignIn(int userId) {
  Log::Error("XboxManager.HandleOnUserSignIn {0}", UserNameWithFallback(userId));
  // During start-up this notice is only logged, and the user is taken from HandleOnSignInComplete
  // instead.
  if (IsPastStartUp()) SetUser(console().FindUserById(userId));
}

// Only logs. The current user is dropped by the check in OnUpdate, which finds the account missing
// or signed out.
void XboxManager::HandleOnUserSignOut(int userId) {
  Log::Error("XboxManager.HandleOnUserSignOut {0}", UserNameWithFallback(userId));
}

void XboxManager::HandleOnSignOutStarted(int userId) {
  Log::Error("XboxManager.HandleOnSignOutStarted {0}", UserNameWithFallback(userId));
}

void XboxManager::HandleOnUsersChanged(int userId, bool wasAdded) {
  Log::Error("XboxManager.HandleOnUsersChanged {0}, {1}", UserNameWithFallback(userId), wasAdded);
}

void XboxManager::HandleOnAppCurrentUserChanged() { Log::Error("XboxManager.HandleOnAppCurrentUserChanged"); }

// The console's notices

void XboxManager::XboxOnePLM_OnResumingEvent(double) {
  // The user may have changed during the suspension, so it is read again before ForceStorageInit
  // compares it with the owner of the storage. The index is not raised here: it stays as it was
  // for the same user, and InvalidateCurrentUser raises it otherwise.
  _currentUser = console().appCurrentUser();
  if (NetworkBigBoss::IsOnline()) NetworkBigBoss::Instance()->Disconnect([] {});
  if (const Ref<XboxManager> manager = Inst()) manager->ForceStorageInit();
}

// Keeps the user only if the storage in hand belongs to the same id, and then starts ReInitHack at
// once. With storage for user 7 and user 9 now current, or with no user or no storage, the user is
// invalidated instead.
void XboxManager::ForceStorageInit() {
  if (_currentUser && _storageRef && _storageRef->userId == _currentUser->Id) {
    _reInit = Skein::Create<&XboxManager::ReInitHack>(this, {.startNow = true});
    return;
  }
  InvalidateCurrentUser();
}

void XboxManager::HandleOnGamepadStateChanged(uint32_t padIndex, bool isConnected) {
  // Goes on only when a user is set and the pad at index 1 has been disconnected; connections and
  // other pads are ignored.
  if (!_currentUser || padIndex != SecondPad || isConnected) return;
  (void)Engagement::Inst()->ShowSoft()->Start();
}

Task XboxManager::XB1ControllerHack(uint64_t) {
  // Waits one second of real time before the prompt. The prompt is restarted if it is already
  // running, unlike in the handler above.
  co_yield Task::RealSeconds(PadSettleSeconds);
  (void)Engagement::Inst()->ShowSoft()->Start({.resetIfStarted = true});
}

bool XboxManager::SwapActiveUserToGamepadId(uint32_t padId) {
  // Logged before the assignment, while _gamepadId still holds the old pad.
  Log::Error("Swapped pad {0} to be primary pad (was {1})", padId, _gamepadId);
  _gamepadId = padId;
  return false;
}

// Progress

void XboxManager::HandleOnAchievementUnlocked(Ref<Achievement> achievement) {
  // Without a user there is nobody to credit, so the unlock is not sent, and nothing here queues
  // it for later.
  if (!onCompatiblePlatform() || !_currentUser || !achievement) return;
  Log::Info("[ACH] Awarding achievement with id: {0}", achievement->xboxID);
  // The callback is a static method, so the answer does not depend on this component still
  // existing.
  console().UpdateAchievement(*_currentUser, achievement->xboxLiveID, AchievementComplete,
                              &XboxManager::OnAchievementSet);
}

void XboxManager::OnAchievementSet(const XboxOperation& answer) {
  if (answer.success()) {
    Log::Info("[ACH]Achievement set successfully.");
  } else {
    // The code is printed in upper-case hexadecimal: 255 appears as 0xFF.
    Log::Error("[ACH]Failed to award achievement return code: [0x{0:X}]", answer.result);
  }
}

void XboxManager::HandleOnStatChanged(Stat stat) {
  // Statistics are also withheld while the difficulty rules out achievements.
  if (!onCompatiblePlatform() || !_currentUser || !AchievementManager::DifficultyAllowsAchievements()) return;
  for (const auto& [reported, serviceName] : ReportedStatistics()) {
    // Sends the present total and not the change. If MoneyCollected rises from 40 to 45, the
    // service is given 45 under "MONEY".
    if (reported == stat) console().SetStatistic(_currentUser->Id, serviceName, Managers::Inst()->stats->GetInt(stat));
  }
}

void XboxManager::SetPresence(const std::string& presenceId) {
  // Returns without a request when no user is set, so RichPresenceResponse is not called either.
  if (!onCompatiblePlatform() || !_currentUser) return;
  RichPresence::Log(Format("Set: {0} with scid: {1}", presenceId, console().primaryServiceConfigId));
  console().SetPresence(_currentUser->Id, presenceId, &XboxManager::OnPresenceDataSet);
}

void XboxManager::OnPresenceDataSet(const XboxOperation& answer) {
  if (answer.success()) {
    RichPresence::Log("Presence string set successfully.");
  } else {
    Log::Error("[RP]Failed to set presence string return code: [0x{0:X}]", answer.result);
  }
  // The answer comes later, when the managers may already be gone, so both are checked before use.
  if (Managers::InstExists() && Managers::Inst()->richPresence) {
    // The argument is true for a failure, the opposite of success().
    Managers::Inst()->richPresence->RichPresenceResponse(!answer.success());
  }
}
