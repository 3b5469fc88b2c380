#pragma once

#include "engine/os/bytes.h"
#include "platform/service_line.h"

struct XboxUser {
  int Id = 0;       ///< On this console.
  std::string UID;  ///< On the service.
  std::string GameDisplayName;
  bool IsSignedIn = true;
};

/// A request to the console. It is complete once its handler runs.
struct XboxOperation {
  static constexpr uint32_t BufferTooSmall = 0x80830007;
  static constexpr uint32_t NotFound = 0x80830008;

  static constexpr int StorageSucceeded = 17;

  bool success() const { return isComplete && result == 0; }

  bool isComplete = false;
  uint32_t result = 0;
  int status = 0;  ///< Of a submit or a delete: `StorageSucceeded`, or the number of what went wrong.
  Bytes data;      ///< Of a read.
};

/// What the service knows of another player.
struct XboxUserProfile {
  std::string gamertag;
};

struct XboxStorageSpace {
  int userId = 0;
  std::string name;
};

struct XboxMember {
  uint32_t memberId = 0;
  std::string xboxUserId;
  std::string debugGamertag;
  std::string connectionAddress;  ///< "host:port" in Base64.
  int status = 0;
};

struct XboxSession {
  bool IsHost(const std::string& xboxUserId) const { return xboxUserId == hostUserId; }

  std::string correlationId;
  std::string hostUserId;
  std::vector<XboxMember> members;
};

struct XboxMultiplayerEvent {
  enum class Type {
    UserAdded = 0,
    UserRemoved = 1,
    MemberJoined = 2,
    MemberLeft = 3,
    JoinabilityStateChanged = 12,
    JoinGameCompleted = 15,
    JoinLobbyCompleted = 17,
    ClientDisconnectedFromMultiplayerService = 18,
  };

  Type type = Type::UserAdded;
  uint32_t errorCode = 0;
  std::string errorMessage;
  std::string removedUserId;
  std::vector<XboxMember> joinedMembers;
};

/// The way to another console, which here is only a host and a port.
struct XboxTunnel {
  enum class State { Invalid, CreatingOutbound, CreatingInbound, Ready, DestroyingLocal, DestroyingRemote, Destroyed };

  void SetState(State newState) { OnStateChanged(std::exchange(state, newState), newState); }

  State state = State::Invalid;
  std::string remoteHostName;
  int remotePort = 0;
  Event<State, State> OnStateChanged;  ///< The old state and the new.
};

/// Takes the tunnels that other consoles open to this one.
struct XboxTunnelListener {
  void Dispose() { disposed = true; }

  std::string templateName;
  bool disposed = false;
  /// The result, the listener and the tunnel.
  Event<int, std::shared_ptr<XboxTunnelListener>, std::shared_ptr<XboxTunnel>> OnIncomingSecureTunnel;
};

/// Stands in for the Xbox's services: a table of users, blobs in memory, lobbies within this process, and a record of
/// what has been reported.
class XboxServices {
 public:
  enum class OnlineState { Offline = 1, Online = 2 };
  using Operation = std::shared_ptr<XboxOperation>;
  using Handler = std::function<void(const XboxOperation&)>;
  using Tunnel = std::shared_ptr<XboxTunnel>;
  using Listener = std::shared_ptr<XboxTunnelListener>;

  static XboxServices& Inst();

  // Making the services ready. Here they are ready from the start, so only the manifest is kept.
  void CreateUsersService() {}
  void InitialiseDataPlatform() {}
  void CreateAchievementsService() {}
  void CreateStatisticsService() {}
  void CreateStorageService() {}
  void CreateConsoleUtilities() {}
  void CreateFriendsService() {}
  void CreateNetworkingService() {}
  void CreateRealTimeActivityService() {}
  /// The manifest of the game's data events.
  void LoadEventManifest(std::string manifest) { eventsManifest = std::move(manifest); }
  std::optional<std::string> eventsManifest;

  // Users
  std::optional<XboxUser> FindUserById(int id) const;
  std::optional<XboxUser> appCurrentUser() const { return FindUserById(appCurrentUserId); }
  void SignIn(const XboxUser& user);
  void SignOut(int id);
  /// Answers a token in `data`, for a request to the cloud service.
  void GetTokenAndSignature(int userId, std::string_view httpMethod, Handler done);
  bool RequestProfile(int userId, const std::string& xboxUserId,
                      std::function<void(const XboxUserProfile&, const XboxOperation&)> done);

  std::vector<XboxUser> users;
  int appCurrentUserId = -1;
  Event<int, int> OnSignInComplete;  ///< The result and the user.
  Event<int> OnUserSignIn;
  Event<int> OnSignOutStarted;
  Event<int> OnUserSignOut;
  Event<int, bool> OnUsersChanged;  ///< The user, and whether they were added.
  Event<> OnAppCurrentUserChanged;
  Event<OnlineState> OnOnlineStateChanged;

  // Storage
  Operation OpenStorage(const XboxStorageSpace& space, Handler done);
  Operation Read(const XboxStorageSpace& space, const std::string& name, size_t bufferSize, Handler done);
  Operation Submit(const XboxStorageSpace& space, const std::string& name, Bytes content, Handler done);
  Operation Delete(const XboxStorageSpace& space, const std::string& name, Handler done);
  std::map<std::string, Bytes>& blobs(const XboxStorageSpace& space) { return _spaces[{space.userId, space.name}]; }

  // Sessions. What becomes of a request is among the events of a later DoWork.
  void InitializeMultiplayer(std::string_view lobbyTemplate);
  void AddLocalUser(int userId);
  void SetLocalMemberConnectionAddress(int userId, const std::string& address);
  void RemoveLocalUser(int userId);
  void JoinLobby(const std::string& activationUri, int userId);
  void JoinGameFromLobby(std::string_view gameTemplate);
  void ShowSendInvitations(int /*userId*/) { ++invitationDialogs; }
  std::vector<XboxMultiplayerEvent> DoWork() { return std::exchange(events, {}); }

  std::optional<XboxSession> lobbySession;
  std::optional<XboxSession> gameSession;
  std::map<std::string, XboxSession> invitations;  ///< Other consoles' sessions, by activation address.
  std::vector<XboxMultiplayerEvent> events;
  int joinability = 0;
  /// How far the service has gone in making a match. It makes none here, so this is only read for the log.
  int matchStatus = 0;
  int invitationDialogs = 0;

  // Tunnels
  static std::string AddressOf(std::string_view host, int port);
  static bool IsValidAddress(const std::string& address);
  bool CreateTunnel(std::string_view templateName, const std::string& address,
                    std::function<void(Tunnel, const XboxOperation&)> done);
  void DestroyTunnel(Tunnel tunnel, std::function<void()> done);
  static Listener MakeTunnelListener(std::string_view templateName);
  Event<> OnLocalAddressChanged;

  // Progress
  void UpdateAchievement(const XboxUser& user, const std::string& id, int percent, Handler done);
  void SetStatistic(int /*userId*/, const std::string& name, int64_t value) { statistics[name] = value; }
  void SetPresence(int userId, const std::string& presenceId, Handler done);

  std::string primaryServiceConfigId = "hearthward";
  std::map<std::string, int> achievements;
  std::map<std::string, int64_t> statistics;
  std::string presence;

 private:
  /// `work` runs only when nothing is scripted to go wrong.
  Operation Begin(std::string_view request, std::function<void(XboxOperation&)> work, Handler done);
  void BeginSessionWork(std::string_view request, XboxMultiplayerEvent outcome,
                        std::function<void(XboxOperation&)> work);
  XboxMember MemberFor(int userId, const XboxSession& session) const;

  ServiceLine _line;
  std::map<std::pair<int, std::string>, std::map<std::string, Bytes>> _spaces;
};
