// Online co-op on an Xbox: both consoles in a lobby and a game session, and a tunnel from the client to its host.

#include "common/scene/managers.h"
#include "flow/game.h"
#include "flow/program_director.h"
#include "net/net_log.h"
#include "net/network_big_boss.h"
#include "net/transport/engine_net_router.h"
#include "platform/xbox/xbox_manager.h"
#include "routine/routine.h"
#include "services/text/language.h"
#include "ui/menu/credits.h"
#include "ui/menu/menu.h"

ROUTINE(XboxManager::StartGenericLobby_).Slots("success");
ROUTINE(XboxManager::PerformMainJoin);
ROUTINE(XboxManager::HandleHostConnLoss);
ROUTINE(XboxManager::HandleForcedDisconnect);

namespace {

using EventType = XboxMultiplayerEvent::Type;

constexpr const char* LobbyTemplate = "LobbySession";
constexpr const char* GameTemplate = "GameSession";
constexpr const char* TrafficTemplate = "GameTraffic";
constexpr float LobbyStartSeconds = 7.f;
// Seconds a client waits between joining the game session and connecting to its host.
constexpr float TrueConnectDelay = 1.f;
constexpr uint32_t RemoteSessionFull = 0x80190190;
// HandleLobbyJoined logs this refusal without its code and message.
constexpr uint32_t LobbyRefused = 0x80190193;
constexpr int RemoteSessionFullReason = 1;
constexpr const char* NoRemoteUser = "--";

bool ShouldLogInfo() { return NetworkBigBoss::ShouldDisplayLog(NetworkingLogLevel::Info); }

void LogInfo(std::string_view text) {
  // Callers with values to format test ShouldLogInfo themselves, which spares the formatting when
  // the level is off.
  if (ShouldLogInfo()) Log::Info("{0}", text);
}

void SetRemotePanel(const std::string& local, const std::string& remote) {
  if (const Ref<Menu> menu = Menu::Inst()) menu->SetRemoteUserPanel(local, remote);
}

const char* JoinabilityName(int joinability) {
  static constexpr const char* names[] = {"None", "JoinableByFriends", "InviteOnly", "DisableWhileGameInProgress",
                                          "Closed"};
  // 2 gives "InviteOnly", while -1 and 5 give "Unknown". The bound must follow the length of the
  // table.
  return joinability >= 0 && joinability < 5 ? names[joinability] : "Unknown";
}

const char* MemberStatusName(int status) {
  static constexpr const char* names[] = {"Reserved", "Inactive", "Ready", "Active"};
  // 3 gives "Active", the status that XboxServices gives to the members it makes.
  return status >= 0 && status < 4 ? names[status] : "Unknown";
}

std::string CorrelationOf(const std::optional<XboxSession>& session) {
  return session ? session->correlationId : "null";
}

}  // namespace

// Every frame

void XboxManager::UpdateMultiplayer() {
  // Worked out anew on each update: with an activation value this console is a client, without one
  // it is the host. Whatever else sets isServer holds only until the next update.
  isServer = !ActivationURI && !ActivationXUID;
  const bool runHasLoaded = Managers::InstExists() && Managers::Inst()->game->state() != GameState::Loading;
  // Until the run has loaded the request just stays pending in bJoinExternalLobby. An injection is
  // left out because it makes its own join through DoJoinInjection.
  if (bJoinExternalLobby && !handlingInjection && runHasLoaded) {
    if (isMultiplayerManagerInitialised) {
      // Joining from an existing lobby takes two passes. This one leaves the lobby and raises
      // bJoinExternalLobby again when the disconnection ends. Once isMultiplayerManagerInitialised
      // is false, a later pass takes the other branch.
      LeaveLobbyToJoinAnother();
    } else {
      // Lowered before the routine starts, so the next update does not start a second join.
      bJoinExternalLobby = false;
      _performMainJoin = Skein::Create<&XboxManager::PerformMainJoin>(this, {.startNow = true});
    }
  }
  if (!isMultiplayerManagerInitialised) return;
  // DoWork empties the console's list, so an event is handled once, and one raised by a handler
  // waits for the next update.
  ProcessMultiplayerManagerEvents(console().DoWork());
  if (console().gameSession && !isServer && shouldStartConnecting) {
    Log::Error("Beginning true connection...");
    // Lowered first, so one signal from DelayTrueConnect leads to one attempt.
    shouldStartConnecting = false;
    JoinGame();
  }
}

void XboxManager::LeaveLobbyToJoinAnother() {
  Log::Error("Pre-existing lobby detected - leaving");
  bJoinExternalLobby = false;
  // Keeps CloseNetworkingLobby from wiping the activation values, which the join still needs after
  // the old lobby is gone. The callbacks lift the protection.
  protectActivationValues = true;
  Log::Error("HasWorldAuth: {0}", NetworkBigBoss::HasWorldAuth());
  const Ref<XboxManager> self = this;
  if (NetworkBigBoss::HasWorldAuth()) {
    NetworkBigBoss::Instance()->Disconnect([self] {
      Log::Error("Self lobby close complete - attempting connection...");
      if (!self) return;
      // Raised only now: UpdateMultiplayer must not start the join before the disconnection is
      // over, and CloseNetworkingLobby lowers the flag as well.
      self->bJoinExternalLobby = true;
      self->protectActivationValues = false;
    });
    return;
  }
  ProgramDirector::IgnoreReturnToSP = true;
  Log::Error("Registering Pending Connection");
  NetworkBigBoss::Instance()->RegisterPendingConnection();
  const Ref<EngineNetRouter> router = NetworkBigBoss::engineNetRouter();
  // Shared by both branches below, so the join goes on in the same way whether or not there is a
  // router to disconnect.
  const auto onDisconnected = [self] {
    Log::Error("Disconnection complete - attempting connection...");
    if (!self) return;
    self->protectActivationValues = false;
    self->bJoinExternalLobby = true;
    ProgramDirector::Signal(ProgramDirector::RunSignal::ClientChainConnecting);
  };
  if (router) {
    router->Disconnect(onDisconnected);
  } else {
    onDisconnected();
  }
}

void XboxManager::ProcessMultiplayerManagerEvents(const std::vector<XboxMultiplayerEvent>& events) {
  for (const XboxMultiplayerEvent& event : events) {
    switch (event.type) {
      case EventType::UserAdded:
      // A host's own lobby reports UserAdded and a guest's reports JoinLobbyCompleted. Both go on
      // to the game session from here.
      case EventType::JoinLobbyCompleted: HandleLobbyJoined(event); break;
      case EventType::UserRemoved:
        // Our own removal is what completes CloseNetworkingLobby. Anyone else's only refreshes the
        // panel.
        if (IsCurrentUser(event.removedUserId)) {
          Log::Error("Received a user remove event for ourselves");
          FinishLobbyClose();
        } else {
          Log::Error("Received a user remove event for someone else");
          SetRemotePanel(GetUsername(), GetRemoteUsername());
        }
        break;
      case EventType::MemberJoined:
        Log::Error("{0} member(s) joined, session state:", event.joinedMembers.size());
        ListSessionMembers();
        // Names the host again after the member list has changed.
        if (isServer) SetHost();
        break;
      case EventType::MemberLeft: SetRemotePanel(GetUsername(), NoRemoteUser); break;
      case EventType::JoinabilityStateChanged:
        Log::Error("Joinability: {0}", JoinabilityName(console().joinability));
        break;
      case EventType::JoinGameCompleted: HandleGameJoined(event); break;
      case EventType::ClientDisconnectedFromMultiplayerService:
        Log::Error("Disconnected from the multiplayer service");
        break;
    }
  }
}

void XboxManager::HandleLobbyJoined(const XboxMultiplayerEvent& event) {
  if (event.errorCode != 0) {
    Log::Error("Failed to join lobby:");
    // A full session is the one error passed on to the network boss. The others end in the log.
    if (event.errorCode == RemoteSessionFull) {
      NetworkBigBoss::Instance()->StartConnectionFailed(RemoteSessionFullReason, false);
    } else if (event.errorCode != LobbyRefused) {
      Log::Error("error {0}: {1}", event.errorCode, event.errorMessage);
    }
    return;
  }
  Log::Error("[{0}] Joined Lobby {1} - Joining game...", Time::realTime(), CorrelationOf(console().lobbySession));
  // Only the host asks here. For a guest, XboxServices::JoinLobby has already requested the game,
  // and asking again would complete the join twice.
  if (isServer) console().JoinGameFromLobby(GameTemplate);
}

void XboxManager::HandleGameJoined(const XboxMultiplayerEvent& event) {
  if (event.errorCode != 0) {
    Log::Error("Failed to join game: error {0}: {1}", event.errorCode, event.errorMessage);
    return;
  }
  Log::Error("Joined Game as {0}", isServer ? "host" : "client");
  Log::Error("Joined a game, session state: ");
  ListSessionMembers();
  Log::Error("[{0}] GameSession CorrelationId is : {1}", Time::realTime(), CorrelationOf(console().gameSession));
  if (isServer) {
    SetHost();
    // Wakes StartGenericLobby_, which is waiting for this trigger to report success.
    if (triggerTarget) {
      done = true;
      triggerTarget->TryTrigger(launchLobbySuccessTrigger);
    }
    return;
  }
  // Stops a second completion from starting a second connection. The flag stays up until
  // CloseNetworkingLobby lowers it.
  if (awaitingTrueConnect) {
    Log::Error("Skipping a repeated completion of the game join");
    return;
  }
  awaitingTrueConnect = true;
  // Two ways lead on to JoinGame. In an injection the trigger ends the wait from DoJoinInjection
  // and DoConnect does the rest. Otherwise DelayTrueConnect signals UpdateMultiplayer after a
  // second.
  if (handlingInjection) {
    if (injectionRoutine) injectionRoutine->TryTrigger(injectionTrigger);
  } else {
    StartTask(DelayTrueConnect());
  }
}

// Hosting

void XboxManager::CreateLobbyRoutine() {
  // Made once and kept, so calling this again leaves the existing routine in place.
  if (!StartGenericLobby) StartGenericLobby = Skein::Create<&XboxManager::StartGenericLobby_>(this);
}

Routine::Steps XboxManager::StartGenericLobby_(Routine::Return<bool>& success) {
  // HandleGameJoined runs outside this routine, so the running skein is stored for it to trigger.
  triggerTarget = Routine::Shared<Skein>(Skein::current());
  done = false;
  // Off the platform or without a user no lobby is started, so the wait below runs its full 7
  // seconds and success is false.
  if (onCompatiblePlatform() && _currentUser) {
    // The order matters: initializing drops any old lobby, adding the user makes the new one, and
    // setting the address needs that lobby to exist.
    console().InitializeMultiplayer(LobbyTemplate);
    console().AddLocalUser(_currentUser->Id);
    console().SetLocalMemberConnectionAddress(_currentUser->Id, _localAddr);
    // From here UpdateMultiplayer collects events, and it is through them that the success trigger
    // comes.
    isMultiplayerManagerInitialised = true;
  }
  // Nothing fires the failure: it shows as the time running out.
  const Wait succeedTrigger = Wait::Until().Triggered(launchLobbySuccessTrigger);
  co_yield succeedTrigger | Wait::Until().Triggered(launchLobbyFailureTrigger) |
      Wait::For().RealSeconds(LobbyStartSeconds);
  // The wait ends on whichever of the three comes first, so this asks whether it was the success.
  success = succeedTrigger.met();
}

void XboxManager::OpenNetworkingLobby() {
  if (!onCompatiblePlatform()) return;
  LogInfo("Opening lobby...");
  // With both values gone, UpdateMultiplayer goes on treating this console as the host.
  ActivationXUID.reset();
  ActivationURI.reset();
  isServer = true;
  // Does nothing if there is no game session yet. HandleGameJoined calls it again once there is
  // one.
  SetHost();
  _listener = XboxServices::MakeTunnelListener(TrafficTemplate);
  _listener->OnIncomingSecureTunnel.Subscribe(this, &XboxManager::_listener_OnIncomingSecureTunnel);
  EngineNetRouter::port = EngineNetRouter::FIXED_ENGINENET_PORT;
  if (const Ref<EngineNetRouter> router = NetworkBigBoss::engineNetRouter()) router->StartHostingCore();
}

void XboxManager::_listener_OnIncomingSecureTunnel(int result, XboxServices::Listener, XboxServices::Tunnel tunnel) {
  if (result != 0) return Log::Error("Incoming connection exception: HResult {0}", result);
  if (!tunnel) return;
  if (ShouldLogInfo()) {
    Log::Info("Incoming Connection: {0},{1}:{2}", tunnel->state, tunnel->remoteHostName, tunnel->remotePort);
  }
  // The tunnel is only followed for the log and is not stored in the manager.
  tunnel->OnStateChanged.Subscribe(&XboxManager::TunnelStateChanged);
}

void XboxManager::TunnelStateChanged(XboxTunnel::State from, XboxTunnel::State to) {
  Log::Error("Tunnel state changed from {0} to {1}", from, to);
}

void XboxManager::SetHost() {
  Log::Error("Attempting to set host...");
  // A reference, so the host is written into the console's own session and not into a copy.
  std::optional<XboxSession>& game = console().gameSession;
  if (!game || !_currentUser) return;
  for (const XboxMember& member : game->members) {
    Log::Error("{0} == {1} {2}", member.xboxUserId, _currentUser->UID, isServer);
    // The host is named only if this console is hosting and its user is among the members.
    // JoinGame looks for this id to learn whose address to connect to.
    if (member.xboxUserId == _currentUser->UID && isServer) {
      game->hostUserId = member.xboxUserId;
      Log::Error("Set the synchronized host to {0}", member.xboxUserId);
      return;
    }
  }
}

// Joining

Routine::Steps XboxManager::PerformMainJoin() {
  // A routine, because the save below can take several frames. The invited lobby is requested only
  // at the end, when the local game has been dealt with.
  if (const Ref<ICredits> credits = Credits::Inst(); credits && credits->playing()) credits->Abort();
  if (Managers::COOP_ENABLED && Menu::Inst()) Menu::Inst()->HandleCoopToggle(false);
  if (Managers::InstExists()) Managers::Inst()->game->blockStateProgression = true;
  // Only a console with world authority saves, and not in a state that skips it. The yield holds
  // the join back until the save routine ends.
  if (NetworkBigBoss::HasWorldAuth() && Managers::InstExists() && !Managers::Inst()->game->InSaveSkipJoinState()) {
    Log::Error("Saving before main lobby join...");
    co_yield Managers::Inst()->game->saveGameWithFailurePrompt->Call();
  }
  Log::Error("Performing main lobby join sequence");
  // Must come before JoinInvitedLobby, because initializing drops the sessions and any waiting
  // events.
  PrepareMultiplayer();
  if (Managers::InstExists()) Managers::Inst()->game->JoinRemoteGame();
  JoinInvitedLobby();
}

void XboxManager::PrepareMultiplayer() {
  console().InitializeMultiplayer(LobbyTemplate);
  // Without this UpdateMultiplayer would return early and the outcome of the join would never be
  // read.
  isMultiplayerManagerInitialised = true;
  NetworkBigBoss::Instance()->RegisterPendingConnection();
}

void XboxManager::JoinInvitedLobby() {
  // Without a user or an activation address nothing is requested, so no event follows.
  if (_currentUser && ActivationURI) console().JoinLobby(*ActivationURI, _currentUser->Id);
  Log::Error("JOINING EXTERNAL LOBBY ");
}

Task XboxManager::DelayTrueConnect() {
  co_yield Task::RealSeconds(TrueConnectDelay);
  // Sets a flag instead of calling JoinGame, so that UpdateMultiplayer first checks that there is
  // a game session and that this console is a client.
  shouldStartConnecting = true;
}

void XboxManager::JoinGame() {
  if (!onCompatiblePlatform()) return;
  const std::optional<XboxSession>& game = console().gameSession;
  LogInfo("Attempting to join game post-lobby join...");
  if (ShouldLogInfo()) Log::Info("Session has {0} members", game ? game->members.size() : 0);
  // Forgets the address of an earlier attempt, so that a missing host shows as null below and is
  // not mistaken for the old one.
  _serverAddr.reset();
  if (game) {
    const std::optional<XboxSession>& lobby = console().lobbySession;
    for (const XboxMember& member : game->members) {
      // A member counts as host if either the game or the lobby names them. If the lobby names A
      // and the members are A and B, A's address is taken and the search stops.
      if (!game->IsHost(member.xboxUserId) && !(lobby && lobby->IsHost(member.xboxUserId))) continue;
      if (ShouldLogInfo()) Log::Info("Found host (with status {0})", MemberStatusName(member.status));
      _serverAddr = member.connectionAddress;
      break;
    }
  }
  if (!_serverAddr) {
    Log::Error("Server Addr is null! Couldn't find host in lookup:");
    ListSessionMembers();
    return;
  }
  // This is the same parse that CreateTunnel makes, so an address that passes here is accepted
  // there.
  if (!XboxServices::IsValidAddress(*_serverAddr)) return Log::Error("Host SDA is invalid");
  if (ShouldLogInfo()) Log::Info("Match status: {0}", console().matchStatus);
  LogInfo("Beginning secure tunnel connection...");
  Log::Error("Creating secure tunnel for connection...");
  const Ref<XboxManager> self = this;
  // The answer comes to ConnectTunnelReady. If the call returns false there is no answer, and only
  // the log line below tells of it.
  const bool requested = console().CreateTunnel(TrafficTemplate, *_serverAddr,
                                                [self](XboxServices::Tunnel tunnel, const XboxOperation& op) {
                                                  if (self) self->ConnectTunnelReady(tunnel, op);
                                                });
  if (!requested) Log::Error("Failed to create secure tunnel.");
}

void XboxManager::ConnectTunnelReady(XboxServices::Tunnel tunnel, const XboxOperation& operation) {
  // Success means that the tunnel was created, not that it is open. AwaitTunnelStatus waits for
  // Ready.
  if (!operation.success()) return Log::Error("Error creating secure tunnel: 0x{0:X}", operation.result);
  LogInfo("Secure tunnel created!");
  // Stored before the task starts, since the task polls this member. FinishLobbyClose also uses it
  // to take the tunnel down.
  _activeTunnel = tunnel;
  tunnel->OnStateChanged.Subscribe(&XboxManager::TunnelStateChanged);
  StartTask(AwaitTunnelStatus());
}

Task XboxManager::AwaitTunnelStatus() {
  if (!onCompatiblePlatform()) {
    co_yield Task::NextFrame();
    co_return;
  }
  // The state changes in a later request of the console, so it is polled. Connecting before Ready
  // would be too early.
  co_yield Task::Until([this] { return _activeTunnel && _activeTunnel->state == XboxTunnel::State::Ready; });
  // The tunnel is the way to the host: here it is the host's own address.
  if (const Ref<EngineNetRouter> router = NetworkBigBoss::engineNetRouter()) {
    router->ConnectToIP(_activeTunnel->remoteHostName, _activeTunnel->remotePort);
  }
}

Wait XboxManager::DoJoinInjection() {
  // Raised before anything is requested: it keeps UpdateMultiplayer from starting a join of its
  // own and makes HandleGameJoined fire the trigger instead of the delay.
  handlingInjection = true;
  // Must be called from within a running skein, since that skein receives the trigger. The caller
  // yields the returned Wait to sleep until the game is joined.
  injectionRoutine = Routine::Shared<Skein>(Skein::current());
  joinFromDashboardCached = false;
  PrepareMultiplayer();
  JoinInvitedLobby();
  return Wait::Until().Triggered(injectionTrigger);
}

void XboxManager::DoConnect() {
  // The second half of an injection, to follow the wait from DoJoinInjection. Outside an injection
  // it does nothing, and lowering the flag makes it connect once. It goes straight to JoinGame,
  // without the one-second delay.
  if (!handlingInjection) return;
  handlingInjection = false;
  JoinGame();
}

// Who else is there

void XboxManager::ListSessionMembers() {
  if (!onCompatiblePlatform()) return;
  const std::optional<XboxSession>& lobby = console().lobbySession;
  // Logs 0 when there is no lobby, and then stops before the member list.
  Log::Error("Session has {0} members", lobby ? lobby->members.size() : 0);
  if (!lobby || !_currentUser) return;
  for (const XboxMember& member : lobby->members) {
    Log::Error("# {0} - XUID: {1} GamerTag: {2} - {3} {4}", member.memberId, member.xboxUserId, member.debugGamertag,
               IsCurrentUser(member.xboxUserId) ? "(us)" : "", lobby->IsHost(member.xboxUserId) ? "HOST" : "");
  }
  const Ref<XboxManager> self = this;
  // Asks for the profile of each member but ourselves. The answers come later to
  // GetRemoteUserProfile, which refreshes the panel.
  for (const XboxMember& member : lobby->members) {
    if (IsCurrentUser(member.xboxUserId)) continue;
    const bool requested = console().RequestProfile(
        _currentUser->Id, member.xboxUserId, [self](const XboxUserProfile& profile, const XboxOperation& operation) {
          if (self) self->GetRemoteUserProfile(profile, operation);
        });
    if (!requested) Log::Error("Failed to request remote user's profile");
  }
}

void XboxManager::GetRemoteUserProfile(const XboxUserProfile& profile, const XboxOperation&) {
  Log::Error("Found remote user '{0}'", profile.gamertag);
  SetRemotePanel(GetUsername(), GetRemoteUsername());
}

std::string XboxManager::GetRemoteUsername() const {
  Log::Error("Getting Remote Username");
  return NoRemoteUser;
}

void XboxManager::NotifyClientLeft() { SetRemotePanel(GetUsername(), GetRemoteUsername()); }

void XboxManager::OpenFriends() {
  if (onCompatiblePlatform() && _currentUser) console().ShowSendInvitations(_currentUser->Id);
}

// Leaving

void XboxManager::CloseNetworkingLobby(std::function<void()> callback) {
  if (!onCompatiblePlatform()) return;
  // Forgetting the invitation makes this console a host again at the next update.
  // LeaveLobbyToJoinAnother raises the protection because it still needs the invitation.
  if (!protectActivationValues) {
    ActivationXUID.reset();
    ActivationURI.reset();
  }
  Log::Error("Closing the lobby: protected {0}, {1}, {2}", protectActivationValues, ActivationURI.value_or(""),
             ActivationXUID.value_or(""));
  // Clears the progress of any join, so the next one starts afresh. With awaitingTrueConnect left
  // up, HandleGameJoined would skip the next join as a repeat.
  _serverAddr.reset();
  shouldStartConnecting = false;
  awaitingTrueConnect = false;
  bJoinExternalLobby = false;
  // With no lobby there is no user to remove and no event to wait for, so the callback runs at
  // once.
  if (!console().lobbySession) {
    if (callback) callback();
    return;
  }
  // Kept until the removal has come back as an event: UpdateMultiplayer reads it, FinishLobbyClose
  // tidies up, and RunCloseCallback calls this. UpdateMultiplayer must therefore go on running
  // after this returns.
  closeCallback = std::move(callback);
  awaitingCloseCallback = true;
  if (_currentUser) {
    Log::Error("Removing User from Lobby");
    console().RemoveLocalUser(_currentUser->Id);
  } else {
    Log::Error("Told to leave lobby, but all user references are null!");
  }
}

void XboxManager::FinishLobbyClose() {
  Log::Error("Finish lobby close called");
  isServer = false;
  awaitingCloseCallback = false;
  // Stops UpdateMultiplayer from collecting events, and lets a pending join go to PerformMainJoin
  // instead of leaving a lobby again.
  isMultiplayerManagerInitialised = false;
  SetRemotePanel(GetUsername(), GetRemoteUsername());
  if (!onCompatiblePlatform()) return RunCloseCallback();
  if (_listener) {
    _listener->Dispose();
    _listener = nullptr;
  }
  // With a tunnel still up, the close callback waits until it has been destroyed. Without one it
  // runs at once at the end.
  if (_activeTunnel && _activeTunnel->state != XboxTunnel::State::Destroyed) {
    const Ref<XboxManager> self = this;
    console().DestroyTunnel(_activeTunnel, [self] {
      LogInfo("SecureTunnel destroyed.");
      if (!self) return;
      // Cleared before the callback, so that a join started from there does not find the old
      // tunnel.
      self->_activeTunnel = nullptr;
      self->RunCloseCallback();
    });
    return;
  }
  RunCloseCallback();
}

void XboxManager::RunCloseCallback() {
  // The member is emptied before the call, so the callback runs once at most and may itself begin
  // another close with a new callback.
  if (const std::function<void()> callback = std::exchange(closeCallback, nullptr)) callback();
}

// Losing the connection

void XboxManager::HandleOnlineStateChanged(XboxServices::OnlineState state) {
  // Matters only when the console goes offline during a network game in which it has world
  // authority.
  if (state != XboxServices::OnlineState::Offline || !NetworkBigBoss::IsOnline()) return;
  // handlingHostLoss stays up until the disconnection ends, so a repeated offline signal starts no
  // second routine.
  if (!NetworkBigBoss::HasWorldAuth() || handlingHostLoss) return;
  _hostConnLoss = Skein::Create<&XboxManager::HandleHostConnLoss>(this, {.startNow = true});
}

Routine::Steps XboxManager::HandleHostConnLoss() {
  handlingHostLoss = true;
  const Ref<XboxManager> self = this;
  // Started before the dialog, so the disconnection goes on while the player reads it.
  NetworkBigBoss::Instance()->Disconnect([self] {
    Log::Error("Handled a network connection state change while we were hosting");
    if (self) self->handlingHostLoss = false;
  });
  const Ref<Menu> menu = Menu::Inst();
  if (menu) co_yield menu->showGenericDialog->Call(Language::Get("modalConnectionFailed"));
  // The player may close the dialog before or after the disconnection ends, so this waits for the
  // later of the two.
  co_yield Wait::Until().False([this] { return handlingHostLoss; });
  // The menu is fetched again because the one from before the yields may be gone by now.
  if (const Ref<Menu> shown = Menu::Inst()) shown->Hide();
  Time::setTimeScale(1.f);
}

void XboxManager::DoForcedDisconnect() {
  _forcedDisconnect = Skein::Create<&XboxManager::HandleForcedDisconnect>(this, {.startNow = true});
}

Routine::Steps XboxManager::HandleForcedDisconnect() {
  handlingConnectionLoss = true;
  const Ref<Menu> menu = Menu::Inst();
  // If a generic dialog is already running, this one is skipped and the disconnection goes ahead
  // without it.
  if (menu && !menu->showGenericDialog->running()) {
    co_yield menu->showGenericDialog->Call(Language::Get("modalDisconnectConfirm"));
  } else {
    Log::Error("Skipping HandleForcedDisconnect Dialog because another genric dialog is open");
  }
  const Ref<XboxManager> self = this;
  // The router's handler runs from the close callback, when the lobby has been left. It is called
  // even if the manager is gone by then, as only the flag needs `self`.
  CloseNetworkingLobby([self] {
    Log::Error("Cleaned lobby state, finalising disconnection...");
    if (self) self->handlingConnectionLoss = false;
    if (const Ref<EngineNetRouter> router = NetworkBigBoss::engineNetRouter()) router->PostCustomDisconnectHandler();
  });
}
