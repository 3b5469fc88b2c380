/*
 * Holds the table of remotely callable methods of one networked object and passes calls and
 * catch-up data on to it. RegisterComponents lets the components register, and RegisterRPC gives
 * each method an index; CallMethodRemotely sends that index, and CallMethodLocally runs the method
 * at that position. Both peers must therefore have the same method at the same index. Catch-up
 * data is matched by component type name instead, so its entries may come in another order than
 * the components.
 */
#include "net/crpc_header.h"

#include "net/crpc_router.h"
#include "net/crpc_stamp.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"

// Returns whether any component took part. A shared_ptr must already own the header, or
// shared_from_this throws.
bool CRPCHeader::RegisterComponents(Ref<SceneObject> obj) {
  referencedGO = obj;
  rpcComponents = obj->GetComponents<IRPCable>();
  bool anyTakesPart = false;
  // The |= does not short-circuit, so every component is asked, even after one has taken part.
  for (const Ref<IRPCable>& component : rpcComponents)
    anyTakesPart |= component->BeginRegisteringRPCs(shared_from_this());
  // Comes after the loop because BindStamp warns of a missing stamp only if methods have been
  // registered.
  if (anyTakesPart && headerType == CRPCType::SemiStatic && !stampRef) BindStamp();
  return anyTakesPart;
}

void CRPCHeader::BindStamp() {
  stampRef = referencedGO->GetComponent<CRPCStamp>();
  if (stampRef) {
    stampRef->Setup(shared_from_this());
  } else if (!RemoteMethodList.empty()) {
    NetLog::Warning("Object '{0}' is missing a CRPCStamp!", referencedGO);
  }
}

std::string RemoteMethodName::ToString() const {
  if (!isMethod) return "null";
  if (!address) return "(a virtual method)";
  std::string name = StackTrace::FunctionAt(address);
  // Cuts the parameters off first, so that a scope inside them is not taken for that of the
  // method: Player::Rear(bool) becomes Rear. Without a bracket, find gives npos and the name keeps
  // its length.
  name.resize(std::min(name.find('('), name.size()));
  const size_t scope = name.rfind("::");
  return scope == std::string::npos ? name : name.substr(scope + 2);
}

int CRPCHeader::RegisterRPC(DynAction rpc, RemoteMethodName name) {
  // Takes the first empty position, or else the end: with 0 and 2 filled and 1 empty, the method
  // goes to 1.
  const auto vacancy = std::ranges::find_if(RemoteMethodList, std::logical_not());
  const int index = static_cast<int>(vacancy - RemoteMethodList.begin());
  // Brings the names to the length of the method list, so that one index serves both.
  _methodNames.resize(RemoteMethodList.size());
  if (vacancy != RemoteMethodList.end()) {
    if (referencedGO) {
      NetLog::Info("Object '{0}' recycled a previously returned RPC index {1} with {2}", referencedGO, index, name);
    }
    *vacancy = std::move(rpc);
    _methodNames[index] = name;
  } else {
    NetLog::Info("Object '{0}' registered new RPC at index {1} with {2}", referencedGO, index, name);
    RemoteMethodList.push_back(std::move(rpc));
    _methodNames.push_back(name);
  }
  return index;
}

void CRPCHeader::ReplaceRPC(int& index, DynAction rpc, Ref<SceneObject> newGO, RemoteMethodName name) {
  if (index < 0) {
    NetLog::Warning("Replace RPC index out of bounds for object '{0}' (requested {1}, currMax {2}), assigning fresh...",
                    newGO, index, std::ssize(RemoteMethodList) - 1);
    // The index is the caller's own variable, which thus receives the new position.
    index = RegisterRPC(std::move(rpc), name);
  } else {
    // Index 4 in a table of two grows it to five; positions 2 and 3 stay empty until RegisterRPC
    // fills them.
    if (index >= std::ssize(RemoteMethodList)) RemoteMethodList.resize(index + 1);
    _methodNames.resize(RemoteMethodList.size());
    // A name can outlast its method, so an empty position is reported as "null" whatever name is
    // still stored.
    const RemoteMethodName old = RemoteMethodList[index] ? _methodNames[index] : RemoteMethodName{};
    NetLog::Info("Object '{0}' replaced RPC at index {1} with {2} was {3}", newGO, index, name, old);
    RemoteMethodList[index] = std::move(rpc);
    _methodNames[index] = name;
  }
  stampRef = newGO->GetComponent<CRPCStamp>();
}

// Leaves referencedGO and stampRef as they are. Until methods are registered again,
// CallMethodLocally reports any index as out of range.
void CRPCHeader::Flush() {
  RemoteMethodList.clear();
  _methodNames.clear();
  rpcComponents.clear();
  _isCurrent = false;
}

void CRPCHeader::CallMethodRemotely(int functionID) const {
  if (NetworkBigBoss::IsPeerListening()) NetworkPostbox::CrossCallCRPC(headerType, netID, functionID);
}

void CRPCHeader::CallMethodLocally(int functionID) const {
  if (functionID < 0 || functionID >= std::ssize(RemoteMethodList)) {
    NetLog::Error(
        "Object {0}(ID: {1})(Type: {2}) received a CRPC request for function #{3}, but only contains {4} methods",
        referencedGO, netID, headerType, functionID, RemoteMethodList.size());
    return;
  }
  const DynAction method = RemoteMethodList[functionID];  // a copy, since the method may change the table
  if (!method) {
    NetLog::Error("Object {0}(ID: {1})(Type: {2}) received a CRPC request for the empty function position #{3}",
                  referencedGO, netID, headerType, functionID);
    return;
  }
  try {
    method();
  } catch (const std::exception& error) {
    // A peer's call that does not read is dropped, as any bad message is; a failure of our own is a fault.
    const auto* traced = dynamic_cast<const TracedError*>(&error);
    const Log::Channel report = dynamic_cast<const BadMessage*>(&error) ? Log::Error : Log::Fault;
    report(
        "Failed to call remote method #{0} on object {1}/#{2} ('{3}'). This should be fixed: Reason : {4} \nTrace: {5}",
        functionID, netID, headerType, referencedGO ? referencedGO->name() : "<NULL>", error,
        traced ? traced->trace.ToString() : "");
  }
}

void CRPCHeader::CatchupCRPC(const std::vector<IRPCData>& data) const {
  using EntriesByType = OrderedMap<std::string, const Bytes*>;
  // An entry for a router holds the real target type inside its data. Two maps keep such entries
  // apart, so the same type may come once in each.
  EntriesByType own, routed;
  try {
    for (const IRPCData& entry : data) {
      const bool isRouted = entry.typeName == TypeOf<CRPCRouter>().name;
      const std::string type = isRouted ? CRPCRouter::RoutedTypeOf(entry.data) : entry.typeName;
      EntriesByType& entries = isRouted ? routed : own;
      if (!TypeInfo::Find(type)) throw BadMessage(Format("There is no component type '{0}'", type));
      // Of the entries A, B, A the first two are kept and delivered; the third ends the reading.
      if (entries.contains(type)) throw BadMessage(Format("The component type '{0}' comes twice", type));
      entries[type] = &entry.data;
    }
  } catch (const BadMessage& error) {
    Log::Error(referencedGO, "Dropped the rest of the catch-up data: {0}", error);
  }

  const auto deliver = [&](Ref<IRPCable> component, const std::string& type, const EntriesByType& entries,
                           std::string_view complaint) {
    // A component without an entry is logged with the types that did arrive, and the others still
    // get theirs.
    if (entries.contains(type)) return component->ApplyCatchupData(*entries.at(type));
    NetLog::Error(complaint, type, referencedGO);
    for (const auto& entry : entries) NetLog::Error("{0}", entry.first);
  };
  for (const Ref<CRPCRouter>& router : referencedGO->GetComponents<CRPCRouter>()) {
    deliver(router, router->GetRoutedType(), routed,
            "Couldn't find routed component type '{0}' from object '{1}'. Received routed type list:");
  }
  // Walks a copy, since applying data may change rpcComponents, and passes over components that
  // are gone by then. Routers have had their turn in the loop above.
  for (const Ref<IRPCable>& component : std::vector(rpcComponents)) {
    if (!component || component.Is<CRPCRouter>()) continue;
    deliver(component, std::string(component->CatchupTypeName()), own,
            "Couldn't find component type '{0}' on object '{1}'. Received type list:");
  }
}
