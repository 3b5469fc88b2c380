#pragma once

#include "engine/engine.h"
#include "net/crpc_header.h"
#include "net/fixed_net_ids.h"

class IAuthorityReq;
struct PoolDespawn;
struct PoolSpawn;
enum class SteedType;

/// The registry of networked objects: it gives each a net id and a table of remote calls, and carries those calls.
///
/// Ids below 1000 are the fixed ids of unique objects, those from 1000 up are given out by the host, and those from
/// ClientIDOffset up by a client. An object that has been destroyed no longer holds its id.
class NetworkPostbox : public FixedNetIds {
 public:
  static constexpr int FirstCountedID = 1000;
  static constexpr int ClientIDOffset = 1'000'000'000;
  /// The call by which the host tells the client that an object has a new id.
  static constexpr int RECLAIMATION_FUNCTION_INDEX = -2;

  /// Forgets every object and starts the ids afresh, as each new island needs.
  static void RefreshStorage();

  // Ids
  static int GetNextID(CRPCType type);
  /// Takes the next id out of circulation, for an object that both peers are about to make.
  static int ReserveNextNetId(CRPCType type);
  static bool IsHostNetId(int netID) { return netID < ClientIDOffset; }
  /// The fixed id of a kind of steed, or -1.
  static int SteedTypeToCode(SteedType type);
  static std::string ReadifyPseudoDynCode(int code);

  // Registering. An object that is registered already keeps its table; one that cannot be gives none.
  static CRPCHeaderRef RegisterObject(Ref<SceneObject> obj, CRPCType type);
  static CRPCHeaderRef RegisterObject(Ref<SceneObject> obj, int netID, CRPCType type);
  static void DeregisterObject(Ref<SceneObject> obj, int netID, CRPCType type);
  static void DeregisterObject(CRPCHeaderRef header);

  // Looking up. Not finding an object is logged unless faults are tolerated; not finding an id never is.
  static CRPCHeaderRef GetHeaderFromObject(Ref<SceneObject> obj, bool tolerateFaults = false);
  static CRPCHeaderRef GetHeaderFromDynamicObject(Ref<SceneObject> obj, bool tolerateFaults = false);
  static CRPCHeaderRef GetHeaderFromSemiStaticObject(Ref<SceneObject> obj, bool tolerateFaults = false);
  /// The table of the object or of its nearest ancestor that has one.
  static CRPCHeaderRef GetHeaderFromDynamicParentRecursively(Ref<SceneObject> obj);
  static CRPCHeaderRef GetHeaderFromSemiStaticParentRecursively(Ref<SceneObject> obj);
  static CRPCHeaderRef GetHeaderFromID(int syncID, CRPCType type);
  static Ref<SceneObject> GetObjectFromID(int syncID, CRPCType type);

  /// The id of an object, or -1 for none or one that is not registered as that kind.
  static int GetNetID(Ref<SceneObject> obj, CRPCType type = CRPCType::Dynamic);
  /// A component of the object with that id, or none.
  template <class T>
  static Ref<T> GetComponentFromID(int syncID, CRPCType type = CRPCType::Dynamic) {
    const Ref<SceneObject> obj = GetObjectFromID(syncID, type);
    return obj ? obj->GetComponent<T>() : nullptr;
  }

  // Sending. The arguments of a call are those written to ByteBuffer.
  static void CrossCallCRPC(CRPCType type, int objectID, int functionID);
  static void SendPoolSpawn(const PoolSpawn& spawn);
  static void SendPoolDespawn(const PoolDespawn& despawn);

  // Receiving, for the router.
  static void RecvCRPCStatic(int functionID);
  static void RecvCRPCSemiStatic(int objectID, int functionID) { CallCRPC(CRPCType::SemiStatic, objectID, functionID); }
  static void RecvCRPCDynamic(int objectID, int functionID) { CallCRPC(CRPCType::Dynamic, objectID, functionID); }
  /// A call may come a few frames before its object, which the peer makes as soon as the message that asks for it is
  /// handled: it is held for up to HeldCallLifetime real seconds and delivered, in order, once the object is there.
  static constexpr float HeldCallLifetime = 2.f;
  static constexpr int MaxHeldCalls = 512;
  /// Each frame: delivers held calls whose objects have come, and drops those that waited too long.
  static void DeliverHeldCalls();

  // World authority. Components join through IAuthorityReq.
  static void AddAuthDependentObject(Ref<IAuthorityReq> component);
  static void RemoveAuthDependentObject(Ref<IAuthorityReq> component);
  static void AlterAuthState(bool state);
  /// Keeps a description of each component of the authority list, for the log of a failed change.
  static inline bool debugAuthorityDependentObjects = false;
  static inline std::vector<std::string> AuthObjectInfoStrings;

 private:
  struct Table;
  static Table& TableOf(CRPCType type);
  static CRPCHeaderRef RekeyClashingObject(Ref<SceneObject> obj, int netID, CRPCType type);
  static void CallCRPC(CRPCType type, int objectID, int functionID);
  static void Deliver(const CRPCHeaderRef& header, CRPCType type, int objectID, int functionID);
  static void HoldCall(CRPCType type, int objectID, int functionID);
  static void HandleHostReclaimation(CRPCType type, int hostNetID, int clientNetID);
  static void MoveOutOfTheWay(const CRPCHeaderRef& header);
};
