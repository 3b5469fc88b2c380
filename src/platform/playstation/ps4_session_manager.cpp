/*
 * Turns the console's online events into steps of a co-op game: opening, joining and leaving
 * lobbies, following invitations, and ending a game when the connection goes. An event method
 * checks and logs what arrived, then usually queues its consequence, which OnUpdate runs. Longer
 * work, such as a message followed by a disconnection, runs in routines that can wait over many
 * frames. The flags isHandlingInviteAccept, servingDisconnDialog and handlingNetworkLoss tie these
 * parts together: while they are set, certain new events are dropped. OnEnable has to run first,
 * because it makes routines that the other methods call.
 */
#include "platform/playstation/ps4_session_manager.h"

#include "common/scene/managers.h"
#include "engine/os/device.h"
#include "flow/game.h"
#include "flow/program_director.h"
#include "net/network_big_boss.h"
#include "net/transport/engine_net_router.h"
#include "platform/playstation/ps4_dialog_manager.h"
#include "platform/steam_platform_manager.h"
#include "routine/routine.h"
#include "services/text/language.h"
#include "ui/menu/credits.h"
#include "ui/menu/menu.h"

REFLECT(PS4SessionManager, Component) { FIELD(Room_ServiceLabel); }

ROUTINE(PS4SessionManager::OpenLobby_).Slots("success");
ROUTINE(PS4SessionManager::CheckAccountStatus_).Slots("onlineAllowed");
ROUTINE(PS4SessionManager::CheckPSPlus_).Slots("authorised");
ROUTINE(PS4SessionManager::NotifyPSPlusUsage);
ROUTINE(PS4SessionManager::TestPlusBeforeJoining).Slots("id").Defaults(PS4SessionId{});
ROUTINE(PS4SessionManager::DelayPlayTogether).Slots("response").Defaults(PS4PlayTogether{});
ROUTINE(PS4SessionManager::HandlePlayTogether).Slots("response").Defaults(PS4PlayTogether{});
ROUTINE(PS4SessionManager::HandleNetworkLoss).Unstored(0);
ROUTINE(PS4SessionManager::HandleForcedDisconnect);

namespace {

constexpr float DisconnectSeconds = 3.f;
constexpr float JoinInjectionSeconds = 30.f;
// Compared with the whole return code in OnAvailabilityUpdate; a failure with another code does
// not ask for the failure dialog.
constexpr uint32_t AvailabilityRefused = 0x80550018;

// A function-local static is constructed on first use, even when two threads arrive together, so
// an early event finds the lock ready.
std::mutex& QueueLock() {
  static std::mutex lock;
  return lock;
}

// Without a dialog the routine logs and ends, so the caller goes on to its disconnection as if the
// message had been closed. The coroutine keeps just the pointer, so the key must outlive it; the
// callers here pass string literals.
Routine::Steps ShowSystemMessage(const char* key) {
  const Ref<IPS4DialogManager> dialogs = PS4DialogManager::Inst();
  const ISkein<std::string, int, int> dialog = dialogs ? dialogs->ShowMessage() : nullptr;
  if (!dialog) {
    Log::Error("No message dialog to tell the player: {0}", key);
    co_return;
  }
  co_yield dialog->Call(Language::Get(key), 0, 0);
}

void LogLeftLobby() { Log::Error("Left Lobby."); }

// Ends at once when there is no network object, so callers can wait on it without testing for one.
Routine::Steps DisconnectWithin(float seconds) {
  if (const Ref<NetworkBigBoss> boss = NetworkBigBoss::Instance()) co_yield boss->CallDisconnect(seconds);
}

}  // namespace

// On other platforms this returns before setting anything, so Inst and the handles stay empty
// there. A handle that is already set is kept, which preserves a HandleJoinInjection supplied from
// outside and survives a second enabling.
void PS4SessionManager::OnEnable() {
  if (Device::platform() != RuntimePlatform::PS4) return;
  Inst = this;
  if (!openLobby) openLobby = Skein::Create<&PS4SessionManager::OpenLobby_>();
  if (!CheckAccountStatus) CheckAccountStatus = Skein::Create<&PS4SessionManager::CheckAccountStatus_>();
  if (!HandleJoinInjection) HandleJoinInjection = Skein::Create<&PS4SessionManager::ConsoleJoinInjection>(this);
}

// The next frame's work, which the service's events may queue from another thread.

void PS4SessionManager::OnUpdate() {
  // Drains the queue in order of arrival until it is empty. Work that an action queues while it
  // runs is therefore done in this same call, not a frame later, and an action that kept queueing
  // itself would never let the loop end.
  while (true) {
    std::function<void()> action;
    {
      // The lock covers just the removal. The action runs after its release because it may call
      // Queue itself, and locking a std::mutex twice on one thread is undefined and typically
      // hangs.
      const std::lock_guard<std::mutex> locked(QueueLock());
      if (nextFrameEvents.empty()) return;
      action = std::move(nextFrameEvents.front());
      nextFrameEvents.pop_front();
    }
    if (action) action();
  }
}

void PS4SessionManager::Queue(std::function<void()> action) {
  const std::lock_guard<std::mutex> locked(QueueLock());
  nextFrameEvents.push_back(std::move(action));
}

// What is asked of the layer

void PS4SessionManager::OnConnectionSucceeded() {
  isPerformingChainConnect = false;
  Log::Info("Setting IsPerformingChainConnect to False in onConnectionSucceeded");
}

// The output is overwritten even when nothing is cached, so callers should go by the returned
// flag. Polling does not clear the id: a second poll gives the same answer.
bool PS4SessionManager::PollFastJoinSessionId(std::string& sessionId) const {
  sessionId = cachedFastJoinID.value_or("");
  return cachedFastJoinID.has_value();
}

// Ends the handling of an invitation, so that the next one is no longer ignored. The room itself
// is untouched here; activeRoom and activeRoomId are cleared in PostLobbyLeft.
bool PS4SessionManager::LeaveLobby(const std::function<void()>&) {
  isHandlingInviteAccept = false;
  if (!isLaunchingLobby) Log::Error("Received PS4 leaving lobby");
  return false;
}

Routine::Steps PS4SessionManager::OpenLobby_(Routine::Return<bool>& success) {
  success = false;
  co_return;
}

// The service would answer whether the user may play online; without it the answer stays no.
Routine::Steps PS4SessionManager::CheckAccountStatus_(Routine::Return<bool>&) { co_return; }

// Made on first request and then kept, so later callers get the same routine. Unlike the handles
// made in OnEnable, it does not depend on the platform test there.
ISkeinReturn<bool> PS4SessionManager::CheckPSPlus() {
  if (!_checkPSPlus) _checkPSPlus = Skein::Create<&PS4SessionManager::CheckPSPlus_>();
  return _checkPSPlus;
}

Routine::Steps PS4SessionManager::CheckPSPlus_(Routine::Return<bool>& authorised) {
  authorised = false;
  co_return;
}

Routine::Steps PS4SessionManager::NotifyPSPlusUsage() { co_return; }

Routine::Steps PS4SessionManager::ConsoleJoinInjection(std::string sessionId, Routine::Return<bool>& joined) {
  // These three are set before the join is announced, because the room may be destroyed soon
  // afterwards: HandleRoomDestroyed reads handlingJoinInjection and triggers whatever
  // triggerableJoinInjection holds.
  handlingJoinInjection = true;
  lobbySuccessOverride = true;
  triggerableJoinInjection = HandleJoinInjection;
  JoinRoomBySession(sessionId);
  const Wait triggered = Wait::Until().Triggered();
  co_yield triggered | Wait::For().RealSeconds(JoinInjectionSeconds);
  // Three outcomes: a trigger with the override still true means joined; a trigger from
  // HandleRoomDestroyed, which clears the override first, means not joined; 30 seconds without a
  // trigger also means not joined.
  joined = triggered.met() && lobbySuccessOverride;
  handlingJoinInjection = false;
}

// Rooms

void PS4SessionManager::OnRoomRefreshed(const PS4RoomUpdate* update) {
  // The update's reason is read only after the three failure checks have passed. A missing, failed
  // or server-refused update is treated as the loss of the lobby, whatever reason it carries.
  if (!update) {
    Log::Error("Received null room update, leaving lobby...");
    LeaveLobby(LogLeftLobby);
    return;
  }
  if (update->hasFailed()) {
    Log::Error("Room update failed: Error {0}. Auto leaving lobby...", update->returnCode);
    LeaveLobby(LogLeftLobby);
    return;
  }
  if (update->hasServerError) {
    Log::Error("Room update failed due to server error: {0}. Auto leaving lobby...", update->httpStatus);
    LeaveLobby(LogLeftLobby);
    return;
  }
  using Reason = PS4RoomUpdate::Reason;
  switch (update->reason) {
    case Reason::MemberJoined: Log::Error("A member joined the lobby"); break;
    case Reason::MemberLeft: Log::Error("A member left the lobby"); break;
    case Reason::MemberSignallingChanged: HandleSignalUpdate(*update); break;
    case Reason::RoomDestroyed: HandleRoomDestroyed(); break;
    case Reason::KickedOut:
      Log::Error("You were removed from the lobby");
      LeaveLobby(LogLeftLobby);
      break;
    case Reason::Other: break;
  }
}

void PS4SessionManager::HandleSignalUpdate(const PS4RoomUpdate& update) {
  const PS4RoomMember& member = update.member;
  Log::Error("Received member signal update: New signal info: {0}:{1} for {2}",
             SteamPlatformManager::IPConvert(member.ipAddress), member.port, member.roomMemberId);
  // Without an established link the address is not used, neither cached nor passed on.
  if (!member.signallingEstablished) {
    Log::Error("Received signal info refresh without establised signal link, details: \nCode: {0}, value: {1}",
               update.returnCode, update.returnValue());
    return;
  }
  // Signalling can arrive before the room does. The member is then kept in cachedHostInfo and
  // ReceivedSignalInfo is not raised for this update.
  if (!activeRoom) {
    Log::Error("Received member signal update without a room being ready - caching info");
    cachedHostInfo = member;
    return;
  }
  // The pointer to member serves as the predicate, so the search stops at the first member whose
  // isOwner is true. An owner with id 0 counts as no owner.
  const auto owner = std::ranges::find_if(activeRoom->members, &PS4RoomMember::isOwner);
  if (owner == activeRoom->members.end() || owner->roomMemberId == 0) {
    Log::Error("Couldn't find signal update member in active room list");
    return;
  }
  ReceivedSignalInfo(static_cast<int64_t>(member.ipAddress), member.port);
}

void PS4SessionManager::HandleRoomDestroyed() {
  Log::Error("The lobby was destroyed");
  // A client, or a player in the middle of accepting an invitation, is shown a message and
  // disconnected. A host with no invitation in progress keeps playing and just leaves the lobby.
  if (!NetworkBigBoss::HasWorldAuth() || isHandlingInviteAccept) {
    Queue([this] { DoForcedDisconnect(); });
    return;
  }
  LeaveLobby(LogLeftLobby);
  if (!handlingJoinInjection) return;
  Queue([this] {
    // The override must be false before the trigger, since the woken ConsoleJoinInjection reads it
    // to decide its answer.
    lobbySuccessOverride = false;
    if (triggerableJoinInjection) triggerableJoinInjection->TryTrigger(injectionTrigger);
  });
}

// The outcome reaches the openLobby routine as a trigger number: 4000 for success, 4001 for
// failure. An answer without a room is a failure even if its code reports none. The queued actions
// use openLobby unchecked, so OnEnable must have made it.
void PS4SessionManager::PostLobbyOpened(const PS4RoomResponse& answer) {
  if (answer.hasFailed() || !answer.room) {
    Log::Error("Failed to create lobby: Returned code {0} with value {1}. Server: {2}. Error: {3}", answer.returnCode,
               answer.returnValue(), answer.hasServerError, answer.isError);
    Queue([this] { openLobby->TryTrigger(static_cast<int>(LaunchLobbyReturns::Failure)); });
  } else if (answer.hasServerError) {
    Log::Error("Failed to create lobby due to server error: {0}", answer.httpStatus);
    Queue([this] { openLobby->TryTrigger(static_cast<int>(LaunchLobbyReturns::Failure)); });
  } else {
    Log::Error("Opened lobby");
    Queue([this] { openLobby->TryTrigger(static_cast<int>(LaunchLobbyReturns::Success)); });
  }
}

void PS4SessionManager::PostLobbyJoined(const PS4RoomResponse& answer) {
  cachedHostInfo.reset();
  if (answer.hasFailed() || !answer.room) {
    Log::Error("Failed to join room: Error: {0}", answer.returnCode);
    // A failed join frees the flag so that another invitation can be accepted. After a successful
    // join it stays set, and TreatAsWasClient keeps answering yes.
    isHandlingInviteAccept = false;
  } else if (answer.hasServerError) {
    Log::Error("Failed to join room due to server error: {0}", answer.httpStatus);
    isHandlingInviteAccept = false;
  } else {
    Log::Error("Joined lobby");
    Log::Error("Awaiting connection signal...");
    awaitingSignal = true;
    // The room is copied into the action, because the answer is a reference that may be gone when
    // the queue runs.
    Queue([this, room = *answer.room] { JoinRoom(room); });
  }
}

void PS4SessionManager::PostLobbyLeft() {
  Log::Error("Left lobby");
  activeRoomId = 0;
  activeRoom.reset();
  // The queue receives a copy, so changing postLeaveCallback before the next update does not alter
  // what runs for this departure.
  if (postLeaveCallback) Queue(postLeaveCallback);
}

// Invitations

void PS4SessionManager::OnInviteAccepted(std::optional<PS4Invitation> invitation) {
  Log::Error("OnInviteAccept called");
  if (isHandlingInviteAccept) return Log::Error("Ignored simultaneous invite");
  if (servingDisconnDialog) return Log::Error("Ignored join attempt while handling a previous disconnection process");
  // The invitation is put off until the present game has been left, and LeaveThenAccept then calls
  // this method again. isHandlingInviteAccept must not be set on this path, or that second call
  // would be dropped as a simultaneous invite. The second call gets past this test only once
  // activeRoom is empty.
  if (activeRoom) {
    Queue([this, invitation] { LeaveThenAccept(invitation); });
    return;
  }
  Queue([] {
    if (Managers::COOP_ENABLED && Menu::Inst()) Menu::Inst()->HandleCoopToggle(false);
  });
  Log::Error("Received 'OnInviteAccepted'");
  const bool chainConnecting = isPerformingChainConnect;
  isHandlingInviteAccept = true;
  // With a game loaded the join starts now; otherwise the session id is stored for
  // PollFastJoinSessionId. A chained join counts as loaded even if the managers are gone, since
  // the first game has just been left for it.
  if (chainConnecting || Managers::InstExists()) {
    JoinInvitation(invitation);
  } else {
    CacheInvitation(invitation);
  }
}

void PS4SessionManager::JoinInvitation(const std::optional<PS4Invitation>& invitation) {
  if (!invitation) return Log::Error("Lobby invite failed: Null");
  if (invitation->hasFailed()) return Log::Error("Lobby invite failed: {0}", invitation->returnCode);
  if (invitation->hasServerError) {
    return Log::Error("Lobby invite failed due to server error: {0}", invitation->httpStatus);
  }
  cachedJoinSessionID = invitation->sessionId;
  // The id is captured by value, so a later change of cachedJoinSessionID does not affect a join
  // already queued.
  Queue([this, sessionId = cachedJoinSessionID] { PrepareSessionJoin(sessionId); });
  Log::Info("Setting IsPerformingChainConnect to False in OnInviteAccepted");
  isPerformingChainConnect = false;
}

// Starts no join. A null or failed invitation leaves an id that was cached earlier as it is.
void PS4SessionManager::CacheInvitation(const std::optional<PS4Invitation>& invitation) {
  Log::Error("Received invite accepted, but game is not currently active - was join from dashboard attempted?");
  if (!invitation) return;
  if (invitation->isError) return Log::Error("Response error during join ({0}), aborting...", invitation->returnCode);
  if (invitation->hasServerError) {
    return Log::Error("Server error during join ({0}), aborting...", invitation->returnCode);
  }
  Log::Error("Caching session info...");
  cachedFastJoinID = invitation->sessionId;
}

// Both branches disconnect first and hand the invitation back to OnInviteAccepted from the
// callback. The callbacks run later, so they hold their own copy of the invitation and test self
// before using it.
void PS4SessionManager::LeaveThenAccept(std::optional<PS4Invitation> invitation) {
  const Ref<PS4SessionManager> self = this;
  const Ref<NetworkBigBoss> boss = NetworkBigBoss::Instance();
  if (NetworkBigBoss::HasWorldAuth()) {
    Log::Error("Invite accepted while hosting own game! Shutting down first...");
    const auto rejoin = [self, invitation] {
      Log::Error("Finished leaving own game, joining remote now...");
      if (self) self->OnInviteAccepted(invitation);
    };
    if (boss) boss->Disconnect(rejoin);
    return;
  }
  Log::Error("Invite accepted while already in a network game! Leaving first...");
  ProgramDirector::IgnoreReturnToSP = true;
  if (!boss) return;
  boss->RegisterPendingConnection();
  boss->Disconnect([self, invitation] {
    Log::Error("Finished leaving initial game, joining second now...");
    if (!self) return;
    // Set just before the invitation is handed back, so that OnInviteAccepted joins directly
    // instead of caching the session when no managers exist.
    self->isPerformingChainConnect = true;
    self->OnInviteAccepted(invitation);
  });
}

void PS4SessionManager::PrepareSessionJoin(const std::string& sessionId) {
  _testPlusBeforeJoining = Skein::Create<&PS4SessionManager::TestPlusBeforeJoining>(this);
  (void)_testPlusBeforeJoining->Start(PS4SessionId{sessionId});
}

// The preparation of a join: only an account that may play online joins, and a host saves its own game first.
Routine::Steps PS4SessionManager::TestPlusBeforeJoining(PS4SessionId id) {
  // The gate is the account status; CheckPSPlus is not consulted here. A refusal ends the routine
  // before the credits, the game or the save are touched.
  co_yield CheckAccountStatus->Call();
  if (!CheckAccountStatus->popReturnValue()) {
    Log::Error("The account may not play online: the friend's session cannot be joined");
    co_return;
  }
  if (const Ref<ICredits> credits = Credits::Inst(); credits && credits->playing()) credits->Abort();
  if (Managers::InstExists()) {
    const Ref<Game> game = Managers::Inst()->game;
    // Progression is blocked before the save begins and is not released in this routine. The save
    // is awaited before the join is announced, so the host's own island is written before the
    // remote session can take over. A client has no world of its own to save and skips it.
    game->blockStateProgression = true;
    if (NetworkBigBoss::HasWorldAuth() && !game->InSaveSkipJoinState()) {
      Log::Error("Saving local game before joining remote...");
      co_yield game->saveGameWithFailurePrompt->Call();
    }
  }
  JoinRoomBySession(id.data.value_or(""));
}

// Playing together

void PS4SessionManager::OnPlayTogether(const PS4PlayTogether& request) {
  Log::Error("RECEIVED PLAY TOGETHER REQUEST FOR USERID {0}, FOR '{1}' INVITEES", request.userId,
             request.inviteeAccountIds.size());
  // Inviting a group needs a player who hosts and has no partner yet. Otherwise the current game
  // is left first; the request is copied into the action because the reference may not last until
  // then.
  if (!NetworkBigBoss::HasWorldAuth() || NetworkBigBoss::IsClientPresent()) {
    Queue([this, request] {
      _playTogether = Skein::Create<&PS4SessionManager::DelayPlayTogether>(this);
      (void)_playTogether->Start(request);
    });
    return;
  }
  _playTogether = Skein::Create<&PS4SessionManager::HandlePlayTogether>(this);
  (void)_playTogether->Start(request);
}

Routine::Steps PS4SessionManager::DelayPlayTogether(PS4PlayTogether request) {
  co_yield DisconnectWithin(DisconnectSeconds);
  // Goes through the full test again rather than straight to the invitations, so if the player
  // still is not a free host, another disconnection is tried.
  OnPlayTogether(request);
}

Routine::Steps PS4SessionManager::HandlePlayTogether(PS4PlayTogether request) {
  co_yield Wait::Until().True([] { return ProgramDirector::state() == ProgramDirector::State::RunningGame; });
  co_yield CheckAccountStatus->Call();
  if (!CheckAccountStatus->popReturnValue()) {
    Log::Error("Failed to Play Together - insufficient online permissions");
    co_return;
  }
  // Hosting is started only for a host who is not online yet; the invitation below is sent in
  // either case. activeRoomId is read after that wait, so an id set while hosting started is the
  // one sent.
  if (NetworkBigBoss::HasWorldAuth() && !NetworkBigBoss::IsOnline()) {
    if (const Ref<EngineNetRouter> router = NetworkBigBoss::engineNetRouter()) co_yield router->StartHosting()->Call();
  }
  SendInvitation(PS4InvitationRequest{.serviceLabel = Room_ServiceLabel,
                                      .userId = request.userId,
                                      .async = true,
                                      .recipients = request.inviteeAccountIds,
                                      .recipientsEditableByUser = false,
                                      .roomId = activeRoomId});
}

// Losing the connection

void PS4SessionManager::OnNetworkChanged(PS4NetworkEvent event) {
  // Further disconnect events are dropped while HandleNetworkLoss runs, so its message is not
  // started again on top of itself.
  if (event != PS4NetworkEvent::Disconnected || handlingNetworkLoss) return;
  Log::Error("Lost network connection!");
  Queue([this] { DoNetworkLoss(); });
}

void PS4SessionManager::OnUserStateChanged(PS4UserState state) {
  Log::Error("Received updated user state: User: {0}, PSN: {1}", state.isLoggedIn, state.isSignedIn);
  if (!state.isSignedIn) Queue([this] { DoNetworkLoss(); });
}

void PS4SessionManager::DoNetworkLoss() {
  // When the game is not online there is no co-op session to end, and just an open networking
  // panel is closed.
  if (NetworkBigBoss::IsOnline()) {
    _networkLoss = Skein::Create<&PS4SessionManager::HandleNetworkLoss>(this);
    (void)_networkLoss->Start(std::nullopt);
  }
  if (const Ref<Menu> menu = Menu::Inst(); menu && menu->IsNetworkingPanelOpen()) menu->HideOne();
}

Routine::Steps PS4SessionManager::HandleNetworkLoss(std::optional<PS4NetStateChange>) {
  // Both flags are set before the first wait: one drops further disconnect events, the other makes
  // OnInviteAccepted refuse invitations until the message and the disconnection are over.
  handlingNetworkLoss = true;
  servingDisconnDialog = true;
  Time::setTimeScale(0.f);
  // The text is chosen before disconnecting, while HasWorldAuth still tells host from client. Game
  // time stands at 0 from here until the disconnection has finished.
  co_yield ShowSystemMessage(NetworkBigBoss::HasWorldAuth() ? "modalConnectionFailed" : "modalDisconnectConfirm");
  Log::Error("Handling network loss...");
  if (Managers::InstExists() && NetworkBigBoss::Instance()) {
    co_yield DisconnectWithin(DisconnectSeconds);
  } else {
    Log::Error("SOMETHING IMPORTANT IS NULL");
  }
  if (const Ref<Menu> menu = Menu::Inst()) menu->Hide();
  // Time returns to 1, not to whatever scale was in force before the loss.
  Time::setTimeScale(1.f);
  Log::Error("Set handling network loss to false (dialog over)");
  handlingNetworkLoss = false;
  servingDisconnDialog = false;
  // Raised last, with the flags already cleared, so that a new disconnect event caused by the
  // refresh is not ignored.
  RefreshNetwork();
}

void PS4SessionManager::DoForcedDisconnect() {
  _forcedDisconnect = Skein::Create<&PS4SessionManager::HandleForcedDisconnect>(this, {.startNow = true});
}

Routine::Steps PS4SessionManager::HandleForcedDisconnect() {
  servingDisconnDialog = true;
  // Makes TreatAsWasClient answer yes for a player with world authority while the message is up
  // and the router's handler is called. Both flags are cleared only after that call, and
  // invitations are accepted again from then on.
  if (NetworkBigBoss::HasWorldAuth()) isHandlingInviteAccept = true;
  co_yield ShowSystemMessage("modalDisconnectConfirm");
  if (const Ref<EngineNetRouter> router = NetworkBigBoss::engineNetRouter()) router->PostCustomDisconnectHandler();
  isHandlingInviteAccept = false;
  servingDisconnDialog = false;
}

void PS4SessionManager::OnAvailabilityUpdate(const PS4Response& answer) {
  // Zero and above count as allowed. The results are stored before the trigger is queued, so the
  // routine it wakes finds them up to date.
  restrictionStateAllowed = answer.returnValue() >= 0;
  Log::Error("Availability: 0x{0:X8} {1}", answer.returnCode, restrictionStateAllowed ? "Allowed" : "Failed");
  showFailureDialogFromAvailbilityResult = answer.returnCode == AvailabilityRefused;
  Queue([this] {
    if (triggerableRoutine) triggerableRoutine->TryTrigger(restrictionCheckTrigger);
  });
}

void PS4SessionManager::DoConnect() {
  Log::Error("Connecting to found host ({0}:{1}) now...", cachedIp, cachedPort);
  // The configuration has to be complete before _postJoinAction runs, as that action may start the
  // client with it. The address and port are not part of it; here they are just logged.
  clientConfiguration = {.usePlatformSpecificProtocols = true,
                         .channels = {Transport::Channel::ReliableSequenced, Transport::Channel::Unreliable}};
  if (_postJoinAction) _postJoinAction();
}
