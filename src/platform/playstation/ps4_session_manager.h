#pragma once

#include "engine/engine.h"
#include "platform/playstation/ps4_events.h"
#include "routine/handles.h"

/// Turns the PlayStation's online events into what they mean for a co-op game. No service is connected behind it: a
/// lobby never opens and no account is allowed online, so hosting ends in the router's failure dialog.
class PS4SessionManager : public Component {
 public:
  enum class LaunchLobbyReturns { Success = 4000, Failure = 4001 };

  /// Set only on the PlayStation.
  static inline Ref<PS4SessionManager> Inst;

  // For the router, the menu and the program.
  ISkeinReturn<bool> openLobby;
  ISkeinReturn<bool> CheckAccountStatus;
  /// Joins a session that reaches the game from outside its menus, and answers whether it was joined. The console
  /// sets it; its stand-in here waits for the room.
  ISkeinReturn<std::string, bool> HandleJoinInjection;
  /// Whether the user has the subscription that online play needs. No service answers, so it is no.
  ISkeinReturn<bool> CheckPSPlus();
  /// Tells the service that the subscription is in use. Nothing is told here.
  static Routine::Steps NotifyPSPlusUsage();
  static std::string RemoteUsername() { return "--"; }
  bool TreatAsWasClient() const { return isHandlingInviteAccept; }
  void OnConnectionSucceeded();
  /// The session of an invitation that was accepted before an island was loaded.
  bool PollFastJoinSessionId(std::string& sessionId) const;
  /// The callback is not kept: leaving has nothing to wait for here.
  bool LeaveLobby(const std::function<void()>& callback);
  void DoConnect();
  void DoForcedDisconnect();
  void DoNetworkLoss();

  // The service's events. Their consequences follow in the next frame.
  void OnRoomRefreshed(const PS4RoomUpdate* update);
  void OnInviteAccepted(std::optional<PS4Invitation> invitation);
  void OnPlayTogether(const PS4PlayTogether& request);
  void OnNetworkChanged(PS4NetworkEvent event);
  void OnUserStateChanged(PS4UserState state);
  void OnAvailabilityUpdate(const PS4Response& answer);
  void PostLobbyOpened(const PS4RoomResponse& answer);
  void PostLobbyJoined(const PS4RoomResponse& answer);
  void PostLobbyLeft();

  // Where a service would attach. Nothing listens to these, and the three functions have nothing to do.
  Event<const PS4Room&> JoinRoom;
  Event<const std::string&> JoinRoomBySession;
  Event<int64_t, int> ReceivedSignalInfo;  ///< The host's address and port.
  Event<const PS4InvitationRequest&> SendInvitation;
  Event<> RefreshNetwork;
  void SetupUnetPS4() {}
  void SetupUsername() {}
  void NotifyClientLeft() {}
  void InitialiseToolkit() {}
  void SendInvite() {}
  void OutputMemberInfo() {}
  void Main_ProcessAsync(const PS4Response&) {}

  // What a service would keep up to date, and read.
  std::optional<PS4Room> activeRoom;
  uint64_t activeRoomId = 0;
  uint32_t Room_ServiceLabel = 0;
  std::optional<PS4RoomMember> cachedHostInfo;  ///< Signalling that arrived before the room.
  int64_t cachedIp = 0;
  int cachedPort = 0;
  bool awaitingSignal = false;
  bool isLaunchingLobby = false;
  bool handlingJoinInjection = false;
  bool lobbySuccessOverride = true;  ///< False once the room has died during a join from outside the menus.
  bool restrictionStateAllowed = false;
  bool showFailureDialogFromAvailbilityResult = false;
  ISkein<> triggerableRoutine;
  ISkein<> triggerableJoinInjection;
  std::function<void()> _postJoinAction;
  /// Made by `DoConnect`, for the platform's transport to start the client with.
  PS4ConnectionConfig clientConfiguration;
  std::function<void()> postLeaveCallback;

  static constexpr int injectionTrigger = 438436;
  static constexpr int restrictionCheckTrigger = 4958323;

  void OnEnable() override;
  void OnUpdate() override;

 private:
  void Queue(std::function<void()> action);
  void HandleSignalUpdate(const PS4RoomUpdate& update);
  void HandleRoomDestroyed();
  void LeaveThenAccept(std::optional<PS4Invitation> invitation);
  void JoinInvitation(const std::optional<PS4Invitation>& invitation);
  void CacheInvitation(const std::optional<PS4Invitation>& invitation);
  /// Starts the preparation of a join of the session.
  void PrepareSessionJoin(const std::string& sessionId);

  static Routine::Steps OpenLobby_(Routine::Return<bool>& success);
  static Routine::Steps CheckAccountStatus_(Routine::Return<bool>& onlineAllowed);
  static Routine::Steps CheckPSPlus_(Routine::Return<bool>& authorised);
  /// The console's own join of a session from outside the menus: a routine of the console, not of the game.
  Routine::Steps ConsoleJoinInjection(std::string sessionId, Routine::Return<bool>& joined);
  Routine::Steps TestPlusBeforeJoining(PS4SessionId id);
  Routine::Steps DelayPlayTogether(PS4PlayTogether request);
  Routine::Steps HandlePlayTogether(PS4PlayTogether request);
  /// The event is not read: a lost network and a signed-out user are handled alike.
  Routine::Steps HandleNetworkLoss(std::optional<PS4NetStateChange> response);
  Routine::Steps HandleForcedDisconnect();

  std::deque<std::function<void()>> nextFrameEvents;
  ISkeinReturn<bool> _checkPSPlus;
  ISkein<PS4SessionId> _testPlusBeforeJoining;
  ISkein<PS4PlayTogether> _playTogether;
  ISkein<std::optional<PS4NetStateChange>> _networkLoss;
  ISkein<> _forcedDisconnect;
  std::optional<std::string> cachedFastJoinID;
  std::string cachedJoinSessionID;        ///< The session of the invitation being joined.
  bool isHandlingInviteAccept = false;    ///< Further invitations are ignored.
  bool isPerformingChainConnect = false;  ///< One game has been left in order to join another.
  bool servingDisconnDialog = false;
  bool handlingNetworkLoss = false;
};
