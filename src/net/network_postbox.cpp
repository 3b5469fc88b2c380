/*
 * Keeps one table per kind of object, each indexed by id and by object, and routes remote calls
 * through it. A received call is looked up by id and delivered, or held with its arguments until
 * DeliverHeldCalls finds its object. When two objects claim one counted id, the host registers the
 * newcomer under a fresh id and tells the client, which moves its own object and then registers
 * whichever one was waiting for the old id. A separate list holds the components that are told
 * when world authority changes.
 */
#include "net/network_postbox.h"

#include <algorithm>
#include <deque>

#include "common/scene/pool.h"
#include "monarch/steeds/steed_type.h"
#include "net/authority_req.h"
#include "net/bad_message.h"
#include "net/network_big_boss.h"
#include "net/pool_records.h"
#include "net/rpcable.h"
#include "net/static_postbox.h"
#include "net/sync/position_sync.h"
#include "net/transport/net_router.h"

/// The objects of one kind.
struct NetworkPostbox::Table {
  // An entry whose object is gone counts as absent, so its id can be given out again even while
  // the entry is still in the map.
  CRPCHeaderRef Find(int netID) const {
    const auto entry = byID.find(netID);
    return entry != byID.end() && entry->second->referencedGO ? entry->second : nullptr;
  }
  CRPCHeaderRef Find(Ref<SceneObject> obj) const {
    const auto entry = obj ? byObject.find(obj) : byObject.end();
    return entry != byObject.end() ? entry->second : nullptr;
  }
  // Climbing past the root leaves obj null, for which Find answers null.
  CRPCHeaderRef FindUpwards(Ref<SceneObject> obj) const {
    while (obj && !Find(obj)) obj = obj->parent();
    return Find(obj);
  }

  // Files the header under its current netID and replaces any earlier holder of that id. The
  // earlier holder stays in byObject, which is why Remove compares headers before it erases.
  void Add(const CRPCHeaderRef& header) {
    byID[header->netID] = header;
    byObject[header->referencedGO] = header;
  }
  /// Another object may have taken over its id, and then keeps it.
  void Remove(const CRPCHeaderRef& header) {
    if (byID.contains(header->netID) && byID.at(header->netID) == header) byID.erase(header->netID);
    if (byObject.contains(header->referencedGO) && byObject.at(header->referencedGO) == header)
      byObject.erase(header->referencedGO);
  }
  // Remove looks the entry up by the old id, so it must run before netID changes. The header must
  // not be a reference into the maps, because Remove erases those entries.
  void Rekey(const CRPCHeaderRef& header, int netID) {
    Remove(header);
    header->netID = netID;
    Add(header);
  }

  // Steps over ids held by living objects but reserves nothing: two calls with no Add between them
  // give the same id.
  int NextFreeID() {
    while (Find(nextID)) ++nextID;
    return nextID;
  }
  /// Keeps the counter above an id from this peer's own range.
  void Skip(int netID) {
    const bool isOurs = IsHostNetId(netID) == NetworkBigBoss::HasWorldAuth();
    // With the counter at 1000 on the host, id 1005 moves it to 1006. The upper bound keeps netID
    // + 1 from overflowing.
    if (isOurs && netID >= nextID && netID < std::numeric_limits<int>::max()) nextID = netID + 1;
  }

  std::unordered_map<int, CRPCHeaderRef> byID;
  std::unordered_map<Ref<SceneObject>, CRPCHeaderRef> byObject;
  int nextID = FirstCountedID;
};

namespace {

/// On a client: objects whose id was taken, waiting for the host to move its holder away.
std::unordered_map<int, Ref<SceneObject>> ReclamationCache;
// AuthObjectInfoStrings runs parallel to this list by index, though it may be shorter.
std::vector<Ref<IAuthorityReq>> AuthorityDependentObjects;

/// A received call whose object was not there yet, with its arguments.
struct HeldCall {
  CRPCType type;
  int objectID;
  int functionID;
  // A copy, since the shared read buffer is reloaded for other calls before this one is delivered.
  Bytes arguments;
  double since;
};
// In order of arrival, which DeliverHeldCalls relies on to keep the calls of one object in
// sequence.
std::deque<HeldCall> HeldCalls;

bool IsHeld(CRPCType type, int objectID) {
  return std::ranges::any_of(HeldCalls,
                             [&](const HeldCall& held) { return held.type == type && held.objectID == objectID; });
}

void ReportUnknownObject(CRPCType type, int objectID, int functionID) {
  NetLog::Error(
      "Received CRPC update for {1} obj with ID {0} and functionID {2}, but no object with that ID was registered!",
      objectID, type, functionID);
}

Ref<INetRouter> Router() { return NetworkBigBoss::Instance()->activeNetRouter(); }

// A header whose components cannot be registered is flushed and never reaches a table.
CRPCHeaderRef MakeHeader(Ref<SceneObject> obj, int netID, CRPCType type) {
  const auto header = std::make_shared<CRPCHeader>(netID, type);
  if (header->RegisterComponents(obj)) return header;
  header->Flush();
  return nullptr;
}

CRPCHeaderRef Reported(CRPCHeaderRef header, Ref<SceneObject> obj, bool tolerateFaults) {
  if (!header && obj && !tolerateFaults) NetLog::Error("Couldn't find a header for object '{0}'", obj);
  return header;
}

void LetPeerSendPosition(Ref<SceneObject> obj) {
  if (const Ref<PositionSync> sync = obj->GetComponent<PositionSync>()) sync->SetSyncAndRemote(false, true);
}

}  // namespace

NetworkPostbox::Table& NetworkPostbox::TableOf(CRPCType type) {
  // Both tables are created on first use and live until the program ends.
  static Table SemiStaticObjects, DynamicObjects;
  return type == CRPCType::SemiStatic ? SemiStaticObjects : DynamicObjects;
}

void NetworkPostbox::RefreshStorage() {
  for (const CRPCType type : {CRPCType::Dynamic, CRPCType::SemiStatic}) {
    // Others may still share these headers, so they are marked before the tables let go of them.
    for (const auto& [obj, header] : TableOf(type).byObject) header->_isCurrent = false;
    // Authority must be settled before this runs, as it picks the range: the host counts from
    // 1000, a client from 1,000,001,000.
    TableOf(type) = {.nextID = FirstCountedID + (NetworkBigBoss::HasWorldAuth() ? 0 : ClientIDOffset)};
  }
  ReclamationCache.clear();
  // A held call names its object by id alone, and after the reset that id could belong to a
  // different object.
  HeldCalls.clear();
}

// ---- Ids

int NetworkPostbox::GetNextID(CRPCType type) { return TableOf(type).NextFreeID(); }

int NetworkPostbox::ReserveNextNetId(CRPCType type) {
  const int reserved = GetNextID(type);
  // No object holds the id yet, so NextFreeID would offer it again if the counter stayed put.
  ++TableOf(type).nextID;
  return reserved;
}

int NetworkPostbox::SteedTypeToCode(SteedType type) {
  // In the order of SteedType.
  constexpr std::array kCodes{
      SteedBearID,    SteedGriffinID,      SteedLizardID,     SteedReindeerID,        SteedSpookyID,
      SteedStagID,    SteedUnicornID,      SteedP1WarhorseID, P1DefaultHorseID,       P2DefaultHorseID,
      SteedStaminaID, SteedBurstID,        SteedFastID,       SteedP1WolfID,          SteedTrapID,
      SteedBarrierID, SteedCarrowmireID,   SteedP2WolfID,     SteedP2GriffinID,       SteedP2WarhorseID,
      SteedP2StagID,  SteedGullingurstiID, SleipnirID,        Reindeer_FrostreachID,  CatCartID,
      KelpieID,       DayNightID,          P2KelpieID,        P2Reindeer_FrostreachID};
  // The enum value is the index into kCodes, so a new steed type needs its code at the matching
  // position. A value past the end gives -1.
  const int index = static_cast<int>(type);
  return index >= 0 && index < std::ssize(kCodes) ? kCodes[index] : -1;
}

std::string NetworkPostbox::ReadifyPseudoDynCode(int code) {
  switch (code) {
    case Player1ID: return "Player 1";
    case Player2ID: return "Player 2";
    case MerchantID: return "Merchant";
    case BankerID: return "Banker";
    case HermitBakerID: return "Hermit_Baker";
    case HermitBallistaID: return "Hermit_Ballista";
    case HermitKnightID: return "Hermit_Knight";
    case CatapultLeftID: return "Catapult_Left";
    case CatapultRightID: return "Catapult_Right";
    default:
      NetLog::Warning("Unrecognised pseudo-dynamic code '{0}'", code);
      return Format("<INVALID_PSEUDO_DYN_CODE:{0}>", code);
  }
}

// ---- Registering

CRPCHeaderRef NetworkPostbox::RegisterObject(Ref<SceneObject> obj, CRPCType type) {
  if (!obj || !obj->GetComponent<IRPCable>()) return nullptr;
  Table& table = TableOf(type);
  // Registering twice is harmless: the object keeps its first header and id.
  if (const CRPCHeaderRef existing = table.Find(obj)) return existing;

  if (const CRPCHeaderRef header = MakeHeader(obj, table.NextFreeID(), type)) {
    table.Add(header);
    // Moves the counter past the id just used. Otherwise the id would be handed out again if the
    // object were destroyed before the next request.
    table.NextFreeID();
    return header;
  }
  if (type == CRPCType::SemiStatic && !NetworkBigBoss::HasWorldAuth()) {
    Log::Error("Client failed to register a semistatic object '{0}'", obj);
  }
  Log::Error("Failed to register object '{0}' as {1} - is it already registered as the other CRPC type?", obj, type);
  return nullptr;
}

CRPCHeaderRef NetworkPostbox::RegisterObject(Ref<SceneObject> obj, int netID, CRPCType type) {
  Table& table = TableOf(type);
  if (const CRPCHeaderRef existing = table.Find(obj)) {
    // The existing id wins; a differing incoming id is logged and otherwise ignored.
    if (existing->netID != netID) {
      Log::Error(
          "Found a header for incoming object '{0}' registration, but the IDs do not match. Existing: {1}, incoming: "
          "{2}",
          obj, existing->netID, netID);
    }
    return existing;
  }

  if (netID < FirstCountedID && type == CRPCType::Dynamic) {
    NetLog::Info(
        "Registering a dynamic object with NetID reserved for varying dyn objects. If you're seeing this during "
        "gameplay, and not during load, this is a problem. Object '{0}', #{1}",
        obj, netID);
  }
  const CRPCHeaderRef holder = table.Find(netID);
  // Only counted ids can clash. A fixed id below 1000 passes to the newcomer further down, where
  // Add replaces the holder.
  if (holder && netID >= FirstCountedID) {
    if (NetworkBigBoss::HasWorldAuth()) return RekeyClashingObject(obj, netID, type);
    NetLog::Error(
        "Error: Client attempted to register counterpart object '{0}' on ID {1}, but object '{2}' is already assigned "
        "to it. Is a reclaimation on the way?",
        obj, netID, holder->referencedGO);
    // The object stays unregistered until HandleHostReclaimation frees this id. One object can
    // wait per id, and a later one replaces it.
    ReclamationCache[netID] = obj;
    return nullptr;
  }
  // Moves the counter on even if the registration fails below, so this peer does not give the same
  // id to something else.
  table.Skip(netID);

  if (!obj->GetComponent<IRPCable>()) {
    NetLog::Warning("Tried to register object '{0}' with netId #{1}, but object has no IRPCable components!", obj,
                    netID);
    return nullptr;
  }
  const CRPCHeaderRef header = MakeHeader(obj, netID, type);
  if (!header) return nullptr;
  if (holder && type == CRPCType::Dynamic)
    Log::Warning("Detected duplicate pseudodyn key {0} - object '{1}' is attempting override", netID, obj);
  table.Add(header);
  return header;
}

CRPCHeaderRef NetworkPostbox::RekeyClashingObject(Ref<SceneObject> obj, int netID, CRPCType type) {
  NetLog::Error(
      "Error: Attempted to register a {3} object ('{0}') with NetID {1}, but that ID has already been assigned (to "
      "object '{2}'). Enforcing representation...",
      obj, netID, GetObjectFromID(netID, type), type == CRPCType::SemiStatic ? "semistatic" : "dynamic");
  // This overload picks a free id, and the current holder of netID is left alone.
  const CRPCHeaderRef header = RegisterObject(obj, type);
  if (!header || !NetworkBigBoss::HasClientCaughtUp()) return header;  // only a client's object is handed to the client
  // The new id is the call's argument, so it has to be in the buffer before the call goes out. The
  // call is addressed to the old id, the one the client knows: if 1005 was taken and 1006 is free,
  // object 1005 is told 1006.
  WireCall::Layout<int>::Write(header->netID);
  CrossCallCRPC(type, netID, RECLAIMATION_FUNCTION_INDEX);
  LetPeerSendPosition(obj);
  return header;
}

void NetworkPostbox::DeregisterObject(Ref<SceneObject> obj, int netID, CRPCType type) {
  const CRPCHeaderRef header = TableOf(type).Find(obj);
  // Deregistering needs the object and its id to agree; on a mismatch the registration stays as it
  // is.
  if (!header) {
    Log::Warning("Couldn't find object with ID {0}/{1}, ignoring deregister request.", netID, type);
  } else if (header->netID != netID) {
    Log::Error(
        "Network ID mismatch on deregister request! Object '{0}' attempted deregister with ID {1}, but actually has ID "
        "{2} ({3})",
        obj, netID, header->netID, type);
  } else {
    DeregisterObject(header);
  }
}

// Taking the header by value keeps it alive while Remove erases the table's own references.
void NetworkPostbox::DeregisterObject(CRPCHeaderRef header) {
  if (!header) return;
  TableOf(header->headerType).Remove(header);
  header->_isCurrent = false;
}

// ---- Looking up

CRPCHeaderRef NetworkPostbox::GetHeaderFromObject(Ref<SceneObject> obj, bool tolerateFaults) {
  // The dynamic lookup is silent, so an object missing from both tables is logged once at most.
  const CRPCHeaderRef dynamic = GetHeaderFromDynamicObject(obj, true);
  return dynamic ? dynamic : GetHeaderFromSemiStaticObject(obj, tolerateFaults);
}

CRPCHeaderRef NetworkPostbox::GetHeaderFromDynamicObject(Ref<SceneObject> obj, bool tolerateFaults) {
  return Reported(TableOf(CRPCType::Dynamic).Find(obj), obj, tolerateFaults);
}

CRPCHeaderRef NetworkPostbox::GetHeaderFromSemiStaticObject(Ref<SceneObject> obj, bool tolerateFaults) {
  return Reported(TableOf(CRPCType::SemiStatic).Find(obj), obj, tolerateFaults);
}

CRPCHeaderRef NetworkPostbox::GetHeaderFromDynamicParentRecursively(Ref<SceneObject> obj) {
  return TableOf(CRPCType::Dynamic).FindUpwards(obj);
}

CRPCHeaderRef NetworkPostbox::GetHeaderFromSemiStaticParentRecursively(Ref<SceneObject> obj) {
  return TableOf(CRPCType::SemiStatic).FindUpwards(obj);
}

CRPCHeaderRef NetworkPostbox::GetHeaderFromID(int syncID, CRPCType type) { return TableOf(type).Find(syncID); }

Ref<SceneObject> NetworkPostbox::GetObjectFromID(int syncID, CRPCType type) {
  const CRPCHeaderRef header = GetHeaderFromID(syncID, type);
  return header ? header->referencedGO : nullptr;
}

int NetworkPostbox::GetNetID(Ref<SceneObject> obj, CRPCType type) {
  const CRPCHeaderRef header = TableOf(type).Find(obj);
  return header ? header->netID : -1;
}

// ---- Sending and receiving

void NetworkPostbox::CrossCallCRPC(CRPCType type, int objectID, int functionID) {
  if (type == CRPCType::SemiStatic) {
    Router()->SemiStaticCRPC(objectID, functionID);
  } else {
    Router()->DynamicCRPC(objectID, functionID);
  }
}

void NetworkPostbox::SendPoolSpawn(const PoolSpawn& spawn) {
  // Without a listening peer the notice is dropped, not kept for later.
  if (NetworkBigBoss::IsPeerListening()) Router()->SendPoolSpawn(spawn);
}

void NetworkPostbox::SendPoolDespawn(const PoolDespawn& despawn) {
  if (NetworkBigBoss::IsPeerListening()) Router()->SendPoolDespawn(despawn);
}

void NetworkPostbox::RecvCRPCStatic(int functionID) { StaticPostbox::CallStaticRPCLocally(functionID); }

void NetworkPostbox::CallCRPC(CRPCType type, int objectID, int functionID) {
  // A call never overtakes an earlier one for the same object.
  const CRPCHeaderRef header = IsHeld(type, objectID) ? nullptr : GetHeaderFromID(objectID, type);
  // The header is null if the object is unknown or if an earlier call for it still waits. In the
  // second case the new call queues behind the first, even when the object has since arrived.
  if (header) return Deliver(header, type, objectID, functionID);
  HoldCall(type, objectID, functionID);
}

void NetworkPostbox::Deliver(const CRPCHeaderRef& header, CRPCType type, int objectID, int functionID) {
  // The reclamation index is no method of the object. It is handled here, and its single argument
  // is the new id, while objectID is the present one.
  if (functionID != RECLAIMATION_FUNCTION_INDEX) {
    header->CallMethodLocally(functionID);
  } else if (NetworkBigBoss::HasWorldAuth()) {
    throw BadMessage("Only the host gives an object a new id");
  } else {
    HandleHostReclaimation(type, ByteBuffer::ReadInt(), objectID);
  }
}

void NetworkPostbox::HoldCall(CRPCType type, int objectID, int functionID) {
  // When the queue is full, the new call is reported and dropped, and those already held stay.
  if (std::ssize(HeldCalls) >= MaxHeldCalls) return ReportUnknownObject(type, objectID, functionID);
  const ByteView arguments = ByteBuffer::GetUnreadBytes();
  HeldCalls.push_back(
      {type, objectID, functionID, Bytes(arguments.begin(), arguments.end()), Time::realTimeAsDouble()});
}

void NetworkPostbox::DeliverHeldCalls() {
  const double now = Time::realTimeAsDouble();
  std::vector<std::pair<CRPCType, int>> waiting;  // objects with an earlier call still held
  for (auto held = HeldCalls.begin(); held != HeldCalls.end();) {
    // A call behind an earlier one for the same object is not looked up, so it cannot be delivered
    // first.
    const bool behind = std::ranges::find(waiting, std::pair(held->type, held->objectID)) != waiting.end();
    const CRPCHeaderRef header = behind ? nullptr : GetHeaderFromID(held->objectID, held->type);
    // The age matters only while the object is missing. A call held at 10.0 s still waits at 11.5
    // s and is dropped at 12.0 s, but if the object is there it is delivered at whatever age.
    if (!header && now - held->since < double(HeldCallLifetime)) {
      waiting.emplace_back(held->type, held->objectID);
      ++held;
      continue;
    }
    // The call leaves the queue before it is delivered, because delivery can change HeldCalls and
    // invalidate the iterator.
    const HeldCall call = std::move(*held);
    held = HeldCalls.erase(held);
    if (!header) {
      ReportUnknownObject(call.type, call.objectID, call.functionID);
      continue;
    }
    // Deliver takes its arguments from ByteBuffer, so they must be loaded first.
    ByteBuffer::PrepReadBuffer(call.arguments);
    // A bad message costs only its own call, and the loop carries on with the rest.
    try {
      Deliver(header, call.type, call.objectID, call.functionID);
    } catch (const BadMessage& error) {
      NetLog::Error("Dropped a held call for object {0}: {1}", call.objectID, error);
    }
    held = HeldCalls.begin();  // the call may have made or dropped objects, so the rest is looked at afresh
    waiting.clear();
  }
}

void NetworkPostbox::HandleHostReclaimation(CRPCType type, int hostNetID, int clientNetID) {
  // Semi-static objects keep their ids here, and an unchanged id needs no work.
  if (type == CRPCType::SemiStatic || hostNetID == clientNetID) return;
  if (hostNetID < FirstCountedID) throw BadMessage(Format("The id {0} cannot be given out", hostNetID));
  Table& table = TableOf(type);
  const CRPCHeaderRef header = table.Find(clientNetID);
  // The present holder has to move first, since Rekey would otherwise overwrite its id entry.
  if (const CRPCHeaderRef squatter = table.Find(hostNetID)) MoveOutOfTheWay(squatter);
  table.Rekey(header, hostNetID);
  table.Skip(hostNetID);

  // Rekey has just freed clientNetID, so the object that was refused it can now register. The
  // second test skips one destroyed while it waited.
  if (auto waiting = ReclamationCache.extract(clientNetID); waiting && waiting.mapped()) {
    if (RegisterObject(waiting.mapped(), clientNetID, type)) LetPeerSendPosition(waiting.mapped());
    NetLog::Warning("Handled reclaimation catchup for '{0}', now that ID {1} is free", waiting.mapped(), clientNetID);
  }
  NetLog::Warning("Object '{0}' was reclaimed: Went from incorrect local ID {1} -> remote ID {2}", header->referencedGO,
                  clientNetID, hostNetID);
}

void NetworkPostbox::MoveOutOfTheWay(const CRPCHeaderRef& header) {
  const Ref<SceneObject> obj = header->referencedGO;
  Log::Error(
      "An object '{0}' already exists under the ID the host chose for reclamation (#{1})! Forcibly re-registering it "
      "so we can stay up to date...",
      obj, header->netID);
  // The new id comes from this peer's own range. Rekey stores it in the header, so the notice
  // below already carries it.
  TableOf(CRPCType::Dynamic).Rekey(header, ReserveNextNetId(CRPCType::Dynamic));
  if (const Ref<Pool> pool = Pool::GetPoolFromPrefabInstance(obj)) {
    SendPoolSpawn(
        {pool->syncID, header->netID, pool->GetIndex(obj), obj->x(), obj->y(), obj->z(), obj->worldScale().x > 0.f});
  }
}

// ---- World authority

namespace {

std::string Describe(const Ref<IAuthorityReq>& component) {
  return component ? Format("{0}", component.target()) : std::string("<gone>");
}

}  // namespace

void NetworkPostbox::AddAuthDependentObject(Ref<IAuthorityReq> component) {
  auto& list = AuthorityDependentObjects;
  // Sweeping only when the vector is full spares most additions the scan, and the room it frees
  // can save a reallocation.
  if (list.size() == list.capacity()) {  // sweep before it grows
    // Going backwards, an erase shifts only entries that have been visited already.
    for (size_t index = list.size(); index-- > 0;) {
      if (list[index]) continue;
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
      if (index < AuthObjectInfoStrings.size()) AuthObjectInfoStrings.erase(AuthObjectInfoStrings.begin() + index);
    }
  }
  list.push_back(component);
  if (debugAuthorityDependentObjects) {
    // Pads with blanks for components added while the flag was off, so the new text gets the
    // component's index: the sixth component lands at index 5 even if the first five have no text.
    AuthObjectInfoStrings.resize(list.size() - 1);
    AuthObjectInfoStrings.push_back(Describe(component));
  }
}

void NetworkPostbox::RemoveAuthDependentObject(Ref<IAuthorityReq> component) {
  auto& list = AuthorityDependentObjects;
  for (size_t index = list.size(); index-- > 0;) {
    if (list[index] != component) continue;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    if (index < AuthObjectInfoStrings.size()) AuthObjectInfoStrings.erase(AuthObjectInfoStrings.begin() + index);
  }
}

void NetworkPostbox::AlterAuthState(bool state) {
  try {
    // Works on a copy, because a handler may add or remove components and so invalidate iteration
    // over the list itself.
    const std::vector<Ref<IAuthorityReq>> list = AuthorityDependentObjects;
    for (size_t index = 0; index < list.size(); ++index) {
      const Ref<IAuthorityReq>& component = list[index];
      // The component may have gone before this change or through an earlier handler.
      if (!component) continue;
      // Caught per component, so that one failure does not keep the others from hearing of the
      // change.
      try {
        component->HandleAuthorityChange(state);
      } catch (const std::exception& error) {
        if (debugAuthorityDependentObjects) {
          Log::Warning("Exception thrown during AuthorityChange for object {0} with info {1}", Describe(component),
                       index < AuthObjectInfoStrings.size() ? AuthObjectInfoStrings[index] : std::string());
        }
        Log::Warning("{0}", error.what());
      }
    }
  } catch (const std::exception& error) {
    Log::Warning("Exception thrown during AuthorityChange: {0}", error.what());
  }
}
