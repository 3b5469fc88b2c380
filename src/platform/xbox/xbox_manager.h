#pragma once

#include "common/scene/singleton_component.h"
#include "platform/stats/stat.h"
#include "platform/user_profile_platform.h"
#include "platform/xbox/xbox_services.h"
#include "saves/filer.h"

class Achievement;
class Controller;

/// The Xbox layer: who is playing, the lobby and tunnel of an online game, the saves, and reports of progress. On any
/// other platform it switches itself off.
class XboxManager : public SingletonComponent<XboxManager>, public IUserProfilePlatform, public Filer::IAgent {
 public:
  static constexpr const char* CONNECTED_STORAGE_NAME = "DominionSunmereData";

  // The user: xbox_manager.cpp
  ISkein<> InitiateSignIn() override;
  /// Whether the user may play online. No service answers: the layer takes it as not entitled, and the answer read
  /// back is always no.
  ISkeinReturn<bool> CheckOnlinePrivilege();
  bool onlineEntitled = false;
  bool userSignedIn() const override { return onCompatiblePlatform() && _currentUser && _currentUser->IsSignedIn; }
  int userIndex() const override { return _userIndex; }
  bool engagementPromptForKey() const override { return true; }
  bool engagementConfirmNoSignIn() const override { return false; }
  bool engagementAllowNoSignIn() const override { return false; }
  std::string GetUsername() const override;
  std::string GetUserID() const override;
  void InvalidateCurrentUser() override;
  void ShowAchievements() override {}
  void ShowLeaderboards() override {}
  bool NeedsAchievementsButton() const override { return false; }
  bool NeedsLeaderboardsButton() const override { return false; }
  bool NeedsSwitchPlayerButton() const override { return true; }
  void SetUser(std::optional<XboxUser> newUser);

  // For the console's notices.
  void XboxOnePLM_OnResumingEvent(double secondsSuspended);
  void HandleOnGamepadStateChanged(uint32_t padIndex, bool isConnected);
  bool SwapActiveUserToGamepadId(uint32_t padId);
  Task XB1ControllerHack(uint64_t rawControllerId);

  // Progress
  void SetPresence(const std::string& presenceId);
  void SetPresence() { OnRequestPresenceRefresh(); }
  Event<> OnRequestPresenceRefresh;

  // Hosting: xbox_sessions.cpp
  /// True when the game's session stands within seven seconds. Then open the lobby.
  ISkeinReturn<bool> StartGenericLobby;
  void OpenNetworkingLobby();
  void CloseNetworkingLobby(std::function<void()> callback);
  void NotifyClientLeft();
  void OpenFriends();
  void DoForcedDisconnect();

  // Joining. The console's activation sets these when an invitation is accepted.
  std::optional<std::string> ActivationURI;
  std::optional<std::string> ActivationXUID;
  bool bJoinExternalLobby = false;
  bool joinFromDashboardCached = false;  ///< The game was launched to join.
  bool IsFastJoinSessionAvailable() const { return joinFromDashboardCached; }
  /// For a join at launch: yield the wait, and then connect.
  Wait DoJoinInjection();
  void DoConnect();

  // Saves: xbox_storage.cpp
  bool onCompatiblePlatform() const override;
  Routine::Steps Init(Routine::Return<bool>& success) override;
  Routine::Steps TryLoad(std::string filename, Routine::Return<LoadResult>& result) override;
  Routine::Steps TrySave(std::string filename, std::string title, std::string details, Bytes stream,
                         Routine::Return<SaveLoadResult>& result) override;
  Routine::Steps TryDelete(std::string filename, Routine::Return<SaveLoadResult>& result) override;
  Routine::Steps TryGetExists(std::string filename, Routine::Return<bool>& result) override;
  ISkeinReturn<bool> InitRoutine() override;
  ISkeinReturn<std::string, LoadResult> TryLoadRoutine() override;
  ISkeinReturn<std::string, std::string, std::string, Bytes, SaveLoadResult> TrySaveRoutine() override;
  ISkeinReturn<std::string, SaveLoadResult> TryDeleteRoutine() override;
  ISkeinReturn<std::string, bool> TryGetExistsRoutine() override;

  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

  std::string eventsManifest;

 private:
  using Operation = XboxServices::Operation;

  static XboxServices& console() { return XboxServices::Inst(); }

  // xbox_manager.cpp
  static Routine::Steps InitiateSignIn_();
  Routine::Steps CheckOnlinePrivilege_(Routine::Return<bool>& onlineAllowed);
  static std::string UserNameWithFallback(int userId);
  static std::string UserDebugId(const std::optional<XboxUser>& user);
  void CreateServices();
  void SubscribeToUsers();
  void HandleOnSignInComplete(int result, int userId);
  void HandleOnUserSignIn(int userId);
  void HandleOnUserSignOut(int userId);
  void HandleOnSignOutStarted(int userId);
  void HandleOnUsersChanged(int userId, bool wasAdded);
  void HandleOnAppCurrentUserChanged();
  void HandleControllerConnected(Controller& controller);
  void OnLocalSdaChanged();
  void ForceStorageInit();
  void HandleOnAchievementUnlocked(Ref<Achievement> achievement);
  static void OnAchievementSet(const XboxOperation& answer);
  void HandleOnStatChanged(Stat stat);
  static void OnPresenceDataSet(const XboxOperation& answer);
  void HandleOnGameStart() {}
  void HandleOnSuspendingEvent() {}
  static void TunnelStateChanged(XboxTunnel::State from, XboxTunnel::State to);

  // xbox_sessions.cpp
  void CreateLobbyRoutine();
  void UpdateMultiplayer();
  void InitialiseMultiplayer();
  void LeaveLobbyToJoinAnother();
  void ProcessMultiplayerManagerEvents(const std::vector<XboxMultiplayerEvent>& events);
  void HandleLobbyJoined(const XboxMultiplayerEvent& event);
  void HandleGameJoined(const XboxMultiplayerEvent& event);
  void HandleOnlineStateChanged(XboxServices::OnlineState state);
  void _listener_OnIncomingSecureTunnel(int result, XboxServices::Listener listener, XboxServices::Tunnel tunnel);
  void SetHost();
  void PrepareMultiplayer();
  void JoinInvitedLobby();
  void JoinGame();
  void ConnectTunnelReady(XboxServices::Tunnel tunnel, const XboxOperation& operation);
  void ListSessionMembers();
  void GetRemoteUserProfile(const XboxUserProfile& profile, const XboxOperation& operation);
  std::string GetRemoteUsername() const;
  void FinishLobbyClose();
  void RunCloseCallback();
  bool IsCurrentUser(const std::string& xboxUserId) const { return _currentUser && _currentUser->UID == xboxUserId; }
  Routine::Steps StartGenericLobby_(Routine::Return<bool>& success);
  Routine::Steps PerformMainJoin();
  Routine::Steps HandleHostConnLoss();
  Routine::Steps HandleForcedDisconnect();
  Task DelayTrueConnect();
  Task AwaitTunnelStatus();

  // xbox_storage.cpp
  Routine::Steps AcquireStorageReference(Routine::Return<bool>& success);
  Routine::Steps ReInitHack();
  Routine::Steps ReadBlob(std::string filename, LoadResult& loaded);
  Routine::Steps DeleteLegacyBlob(std::string filename);

  std::optional<XboxUser> _currentUser;
  int _userIndex = 0;
  uint32_t _gamepadId = 0;
  ISkein<> initiateSignIn;
  ISkeinReturn<bool> _checkOnlinePrivilege;
  std::optional<XboxStorageSpace> _storageRef;

  bool isServer = false;
  bool isMultiplayerManagerInitialised = false;  ///< A lobby is in use.
  bool awaitingTrueConnect = false;              ///< The game's session is joined, and the host is next.
  bool shouldStartConnecting = false;
  bool protectActivationValues = false;  ///< One lobby is being left for another.
  bool handlingHostLoss = false;
  bool handlingConnectionLoss = false;
  bool handlingInjection = false;
  bool awaitingCloseCallback = false;
  bool done = false;  ///< The host's game session was joined.
  int launchLobbySuccessTrigger = 569846954;
  int launchLobbyFailureTrigger = 569846958;
  int injectionTrigger = 43958546;
  XboxServices::Listener _listener;  ///< Takes the tunnels of joining consoles while hosting.
  std::optional<std::string> _serverAddr;
  ISkeinReturn<bool> filerInitRoutine;
  ISkein<> _performMainJoin, _hostConnLoss, _forcedDisconnect, _reInit;
  Routine::Shared<Skein> triggerTarget;  ///< Waits for the host's session.
  Routine::Shared<Skein> injectionRoutine;
  std::function<void()> closeCallback;
  std::string _localAddr;
  XboxServices::Tunnel _activeTunnel;
};
