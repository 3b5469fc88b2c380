#pragma once

#include "engine/engine.h"
#include "net/net_log.h"
#include "net/player_model.h"
#include "routine/handles.h"

class AudioEmitter;
class CampaignSaveData;
class EngineNetRouter;
class GlobalSaveData;
class INetRouter;
struct DominionDateTime;
struct PoolDespawn;
struct PoolSpawn;
struct PoolStatus;

enum class NetworkingSearchMode { PlatformInvite = 1, ProximitySearch = 2, DirectConnect = 4 };
FLAG_OPERATORS(NetworkingSearchMode);

enum class NetworkingConnectType { NONE = 0, ViaIP = 1, ViaListIndex = 2, ViaUndefined = 3 };

/// The co-op session: it owns the router, says who has world authority, and turns the comings and goings of the peer
/// into what they mean for the game. Exactly one peer has world authority: the host, or the only one.
class NetworkBigBoss : public Component {
  REFLECTED

 public:
  enum class ConnResult { Failure = 0, Success = 1 };
  struct ConnectionResult {
    ConnResult result = ConnResult::Failure;

    bool operator==(const ConnectionResult&) const = default;
  };
  using Callback = std::function<void()>;

  static Ref<NetworkBigBoss> Instance() { return _inst; }

  // The session. These also answer when there is no instance, as for a game played alone.
  static bool HasWorldAuth();
  static bool IsOnline();
  /// On the host: a client is connected.
  static bool IsClientPresent();
  /// On either peer: the client has the island and all that is on it.
  static bool HasClientCaughtUp();
  /// Whether what happens to single objects is to be sent: this is a client, or hosts one that has caught up.
  static bool IsPeerListening() { return !HasWorldAuth() || HasClientCaughtUp(); }
  /// A connection has been asked for and is awaited.
  bool awaitingConnectionTrigger() const { return _awaitingConnectionTrigger; }
  static bool ShouldDisplayLog(NetworkingLogLevel level) { return NetLog::ShouldDisplay(level); }

  /// Bracket a stretch in which nobody may join.
  static void EnterUnjoinableSegment();
  static void ExitUnjoinableSegment();

  /// A peer has arrived or left.
  static inline Event<> OnNetworkPresenceChange;
  /// On the host: the client has caught up.
  static inline Event<> _postCatchupEvent;

  // What the host tells a client about the island.
  static void SendWorldInfo();
  static void SendWorldSync();
  static void NotifyLandChange();
  static void NotifyEmblemChange();

  // Routers. The console with a networking library of its own has none here.
  static Ref<EngineNetRouter> engineNetRouter() { return _inst ? _inst->_engineNetRouter : Ref<EngineNetRouter>(); }
  static bool IsEngineNetSupported() { return bool(engineNetRouter()); }
  static bool IsEngineNetActive() { return IsEngineNetSupported() && _inst->_activeNetRouter == engineNetRouter(); }
  static bool IsPiaSupported() { return false; }
  static bool IsPiaActive() { return false; }
  Ref<INetRouter> activeNetRouter() const { return _activeNetRouter; }
  /// The callback is not run when that router is active already.
  void ChangeToEngineNet(const Callback& callback);
  Wait CallChangeToEngineNet(float timeout);
  void ChangeToPia(const Callback&) {}
  Wait CallChangeToPia(float timeout);

  // Joining: register where to, then call Connect.
  void RegisterPendingConnection(std::string address);
  void RegisterPendingConnection(int listIndex);
  /// For a platform layer that makes the connection itself.
  void RegisterPendingConnection();
  const ISkeinReturn<ConnectionResult>& Connect() const { return _connectionProcess; }
  void ConnectToIP(const std::string& address);
  /// No router finds games nearby.
  void ConnectToProximityGame(int) {}
  Wait SearchForProximityGame();
  /// Tells the player why the host refused, and leaves the session.
  void StartConnectionFailed(int reason, bool useDialog);
  /// The text key for a refusal code.
  static const char* ErrorMessageToModal(int error);

  // Leaving. With no router the callback is not run.
  void Disconnect(const Callback& callback = {});
  Wait CallDisconnect(float timeout);
  void TriggerPostDisconnectNow();

  /// Runs the action in the next frame's update.
  void QueueAction(Callback action) { _queuedNetworkActions.push_back(std::move(action)); }

  /// On a client, what the host sends lands in these records, so that the player's own saves stay untouched.
  CampaignSaveData* clientCampaignStub() const { return _clientCampaignStub.get(); }
  GlobalSaveData* clientGlobalStub() const { return _clientGlobalStub.get(); }

  // For the router.
  void Server_OnStart();
  void Server_OnClientConnected();
  void Server_OnClientCaughtUp();
  void Server_OnClientDisconnected();
  void Client_OnStart();
  void Client_OnConnected();
  void Client_OnCaughtUp();
  void Client_OnDisconnected();
  void HandleRecvPoolCatchup(const PoolStatus& status);
  void HandleRecvPoolSpawn(const PoolSpawn& spawn);
  void HandleRecvPoolDespawn(const PoolDespawn& despawn);
  void HandleRecvTimeData(float time, int day);
  void HandleRecvIslandTimeData(const std::vector<DominionDateTime>& dateTimes, bool isPlaying);
  void HandleRecvPlayerData(const PlayerModel& model) { (model.playerId != 0 ? p2Model : p1Model) = model; }

  void OnCreate() override { _inst = this; }
  void OnStart() override;
  void OnUpdate() override;

  Ref<AudioEmitter> playerJoinedSound;
  Ref<AudioEmitter> playerLeaveSound;
  bool STEAM_OVERRIDE = false;  ///< Hosting goes through the store's lobby.
  bool enableNetworking = true;
  NetworkingSearchMode enabledModes = NetworkingSearchMode::DirectConnect;
  NetworkingLogLevel logLevel = NetworkingLogLevel::Info;

  bool joinAvailable = false;
  PlayerModel p1Model;
  PlayerModel p2Model;

 private:
  static INetRouter* router() { return _inst ? _inst->_activeNetRouter.get() : nullptr; }

  Routine::Steps ConnectionProcess(Routine::Return<ConnectionResult>& connResult);
  Routine::Steps ConnectionFailed(int reason, bool useDialog);
  void BeginPendingConnection();
  static void LeaveRun();
  static void RemovePlayerTwo();
  static void TakeBackCoins();

  static inline Ref<NetworkBigBoss> _inst;

  Ref<EngineNetRouter> _engineNetRouter;
  Ref<INetRouter> _activeNetRouter;
  std::deque<Callback> _queuedNetworkActions;

  NetworkingConnectType _pendingConnectionType = NetworkingConnectType::NONE;
  std::string _pendingConnectionIP;
  int _pendingConnectionIndex = 0;
  ISkeinReturn<ConnectionResult> _connectionProcess;
  bool _awaitingConnectionTrigger = false;
  ISkein<int, bool> _connectionFailed;

  ISkein<> currRoutine;  ///< The one that waits in CallDisconnect.
  bool disconnDone = false;

  std::shared_ptr<CampaignSaveData> _clientCampaignStub;
  std::shared_ptr<GlobalSaveData> _clientGlobalStub;
};
