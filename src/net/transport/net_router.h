#pragma once

#include "engine/engine.h"

class NetworkBigBoss;
struct PoolDespawn;
struct PoolSpawn;
struct PoolStatus;

/// The way to the one remote peer, whatever transport carries it.
class INetRouter {
 public:
  using Callback = std::function<void()>;

  // The session
  virtual bool IsHost() const = 0;
  virtual bool IsClient() const = 0;
  bool IsOnline() const { return IsHost() || IsClient(); }
  bool HasWorldAuth() const { return IsHost() || !IsClient(); }
  virtual bool IsClientPresent() const = 0;
  virtual bool HasClientCaughtUp() const = 0;

  /// The router becomes, or stops being, the active one.
  virtual void PrepRouter(const Callback& callback) = 0;
  virtual void FinaliseRouter(const Callback& callback) = 0;
  virtual void Disconnect(const Callback& callback = {}) = 0;
  /// Returns to offline from any state.
  virtual void HandleFailedConnection() = 0;

  // Joining, on the client
  virtual void SendClientHandshake() = 0;
  virtual void RequestWorldSync() = 0;
  virtual void RequestCatchup() = 0;

  // Joining, on the host
  virtual void SendWorldInfo() = 0;
  virtual void SendWorldSync() = 0;
  virtual void NotifyLandChanged() = 0;
  virtual void SendEmblemChanged() = 0;
  virtual void SendPoolCatchup(const PoolStatus& status) = 0;

  // Playing. The arguments of a call are those written to ByteBuffer.
  virtual void StaticCRPC(int rpcCode) = 0;
  virtual void SemiStaticCRPC(int objectID, int functionID) = 0;
  virtual void DynamicCRPC(int objectID, int functionID) = 0;
  virtual void SendPoolSpawn(const PoolSpawn& info) = 0;
  virtual void SendPoolDespawn(const PoolDespawn& info) = 0;

  /// In milliseconds, and in packets; 0 without a connection.
  virtual int GetRTT() const = 0;
  virtual int GetPacketLoss() const = 0;

 protected:
  virtual ~INetRouter() = default;
};
