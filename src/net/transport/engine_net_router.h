#pragma once

#include "engine/transport/transport.h"
#include "net/transport/net_router.h"
#include "routine/handles.h"

struct ChallengeRankUpMessage;
struct EmblemMessage;
struct MapInfoMessage;
struct PlayerModel;
struct WorldInfoMessage;
struct WorldSyncMessage;
enum class NetworkMessageCodes : uint16_t;
enum class NetworkMessageParams;

/// The router over the engine's transport. As a host it admits one client and brings it up to date, and as a client it
/// takes the host's island. It trusts neither: a message out of its turn, or one that makes no sense, is dropped.
class EngineNetRouter : public Component, public INetRouter {
 public:
  using Connection = Transport::Connection;

  static constexpr int FIXED_ENGINENET_PORT = 37200;
  /// Tests that run side by side choose others. With 0 a host takes any free one.
  static inline int port = FIXED_ENGINENET_PORT;

  void Setup(Ref<NetworkBigBoss> boss);

  /// A routine that answers whether hosting has begun.
  const ISkeinReturn<bool>& StartHosting() const { return startHosting; }
  bool StartHostingCore();
  /// The port that this host listens on.
  int hostingPort() const { return _transport.port(); }
  void ConnectToIP(const std::string& ip, int hostPort);
  /// A platform layer that makes the connection itself needs no prod from here.
  void ConnectionProd() {}
  /// Tells the client to go, and closes at once.
  void ForceImmediateDisconnect();
  /// For a platform layer that has brought the session down itself.
  void PostCustomDisconnectHandler();

  void SendChallengeRankUpMessage();
  void SendPlayerData(const PlayerModel& model);

  bool IsHost() const override { return _role == Role::Host; }
  bool IsClient() const override { return _role == Role::Client; }
  bool IsClientPresent() const override { return IsHost() && targetConn != Connection::None; }
  bool HasClientCaughtUp() const override { return IsHost() ? host_hasClientCaughtUp : client_hasCaughtUp; }
  void PrepRouter(const Callback& callback) override;
  void FinaliseRouter(const Callback& callback) override { Disconnect(callback); }
  void Disconnect(const Callback& callback = {}) override;
  void HandleFailedConnection() override { GoOffline(); }

  void SendClientHandshake() override;
  void RequestWorldSync() override;
  void RequestCatchup() override;

  void SendWorldInfo() override;
  void SendWorldSync() override;
  void NotifyLandChanged() override;
  void SendEmblemChanged() override;
  void SendPoolCatchup(const PoolStatus& status) override;

  void StaticCRPC(int rpcCode) override;
  void SemiStaticCRPC(int objectID, int functionID) override;
  void DynamicCRPC(int objectID, int functionID) override;
  void SendPoolSpawn(const PoolSpawn& info) override;
  void SendPoolDespawn(const PoolDespawn& info) override;

  int GetRTT() const override { return _transport.RoundTripMilliseconds(targetConn); }
  int GetPacketLoss() const override { return _transport.LostPackets(targetConn); }

  /// Handles all that has arrived. The frame loop calls it, also at time scale 0.
  void Serve();
  /// Handles one notice as if the transport had just reported it.
  void Receive(const Transport::Notice& notice);
  void OnLateUpdate() override { _transport.Flush(); }

 private:
  enum class Role { Offline, Host, Client };
  /// What a host will take from its client next. Calls are taken from AwaitingWorldRequest on.
  enum class JoinStage {
    AwaitingHandshake,
    Refused,
    AwaitingWorldRequest,
    SendingWorld,
    AwaitingCatchupRequest,
    Joined
  };

  void Send(NetworkMessageCodes code, ByteView body = {});
  void Dispatch(NetworkMessageCodes code, ByteView body);
  /// False for a message that only one of the roles receives.
  bool DispatchCommon(NetworkMessageCodes code, ByteView body);
  void GoOffline();

  // engine_net_router_host.cpp
  Routine::Steps StartHosting_(Routine::Return<bool>& success);
  /// Tells the player that no lobby could be opened, and lets the game run on.
  static Routine::Steps LobbyFailed();
  void OnServerConnect(Connection conn);
  void OnServerDisconnect(Connection conn);
  void ForgetClient();
  void Refuse(Connection conn, NetworkMessageParams reason);
  /// Keeps no router: the refused peer is let go even when this router has gone in the meantime.
  static Routine::Steps SendLeadNowAndDisconnect(Connection conn, int reason, float seconds);
  void DropClientIfStalled();
  bool HasAdmittedClient() const { return IsClientPresent() && _joinStage >= JoinStage::AwaitingWorldRequest; }
  void DispatchOnHost(NetworkMessageCodes code, ByteView body);
  void RequireStage(JoinStage stage) const;
  void RecvClientHandshake(int revision);
  void RecvWorldSyncNext();
  Task SendWorldInChunks();
  Task SendCatchup();
  void CatchupPlayers();
  void SendEmblemData();
  void SendTimedateCatchup();
  void SendIslandTimedateCatchup();
  void SendRedMoonCatchup();
  void SendCurrentRegionInfo();

  // engine_net_router_client.cpp
  void OnClientConnect(Connection conn);
  void OnClientDisconnect();
  void DispatchOnClient(NetworkMessageCodes code, ByteView body);
  void DispatchCatchup(NetworkMessageCodes code, ByteView body);
  void RecvLeaveNow(int reason);
  void RecvWorldInfo(const WorldInfoMessage& info);
  static void RecvLandChanged();
  void RecvWorldSync(const WorldSyncMessage& chunk);
  void BuildReceivedWorld(const Bytes& packed);
  static void RecvEmblemData(const EmblemMessage& emblem);
  static void RecvCurrentRegionInfo(const MapInfoMessage& info);
  static void RecvChallengeRankUp(const ChallengeRankUpMessage& ranks);

  Ref<NetworkBigBoss> _boss;
  Transport _transport;
  Role _role = Role::Offline;
  Connection targetConn = Connection::None;  ///< The one remote peer.

  // As the host
  static constexpr int connectTriggerArg = 99557762;      ///< Hosting has been tried.
  static constexpr int connectFailedTriggerArg = 540986;  ///< A console's lobby could not be started.
  ISkeinReturn<bool> startHosting;
  ISkein<> activeTriggerTarget;  ///< The hosting routine that waits for its console's layer.
  bool done = false;
  JoinStage _joinStage = JoinStage::AwaitingHandshake;
  std::optional<double> _joinDeadline;  ///< The real time by which the client must have got further.
  TaskHandle worldSyncRoutine, catchupRoutine;
  bool waitingForAck = false;
  bool host_hasClientCaughtUp = false;

  // As the client
  std::optional<Bytes> recWorldSync;  ///< The island so far, from its first chunk until its last.
  bool client_hasCaughtUp = false;
};
