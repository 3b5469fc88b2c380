#pragma once

#include "engine/engine.h"
#include "net/crpc_data.h"

class CRPCStamp;
class IRPCable;

/// The remote-call table of one networked object. A call travels as its position in the table, so both peers must fill
/// it in the same order: that of the components, then that of their calls. The postbox makes and keeps the headers.
class CRPCHeader : public std::enable_shared_from_this<CRPCHeader> {
 public:
  /// A receive method. It finds its arguments in ByteBuffer.
  using DynAction = std::function<void()>;

  CRPCHeader(int netID, CRPCType headerType) : netID(netID), headerType(headerType) {}

  /// Binds the table to the object and lets its components enter their calls. False when none takes part.
  bool RegisterComponents(Ref<SceneObject> obj);
  /// Answers the function id.
  int RegisterRPC(DynAction rpc, RemoteMethodName name = {});
  /// Puts the method at `index`; a negative one is replaced by a fresh id.
  void ReplaceRPC(int& index, DynAction rpc, Ref<SceneObject> newGO, RemoteMethodName name = {});
  /// Empties the table, which leaves its components free to register again.
  void Flush();

  /// Sends what has been written to ByteBuffer, if the peer is there and has caught up.
  void CallMethodRemotely(int functionID) const;
  /// Runs a received call. Whatever goes wrong is logged and stays here.
  void CallMethodLocally(int functionID) const;
  /// Hands each component the entry of its class.
  void CatchupCRPC(const std::vector<IRPCData>& data) const;

  /// False once the table has been flushed or the postbox has let go of it.
  bool isCurrent() const { return _isCurrent; }

  int netID;
  CRPCType headerType;
  Ref<SceneObject> referencedGO;
  Ref<CRPCStamp> stampRef;

 private:
  friend class NetworkPostbox;
  void BindStamp();

  std::vector<DynAction> RemoteMethodList;
  std::vector<RemoteMethodName> _methodNames;  ///< By function id, for the log.
  std::vector<Ref<IRPCable>> rpcComponents;
  bool _isCurrent = true;
};
