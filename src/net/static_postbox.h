#pragma once

#include "engine/engine.h"

/// The handlers of the remote calls that belong to no networked object, by code. Use the typed calls of static_calls.h.
class StaticPostbox {
 public:
  /// It finds its arguments in ByteBuffer.
  using StaticRPC = std::function<void()>;

  /// Replaces the code's earlier handler. The new one lapses when its owner is destroyed.
  static void RegisterStaticRPC(int rpcCode, Ref<Object> owner, StaticRPC callback);
  static void DeregisterStaticRPC(int rpcCode);
  static bool CheckRPCRegistered(int rpcCode);

  /// Whether there is a peer, and it accepts that code from this one. It need not have caught up.
  static bool CanSend(int rpcCode);
  /// Sends what has been written to ByteBuffer.
  static void CallStaticRPCRemotely(int rpcCode);
  /// Runs a received call, if its sender may send it. Whatever goes wrong is logged and stays here.
  static void CallStaticRPCLocally(int rpcCode);
};
