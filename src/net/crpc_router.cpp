/*
 * Passes registration and catch-up data on to networked components held by reference, so that
 * their calls enter the table of the header handed in. Both forwarders go through registering,
 * writing and reading in a fixed order, and the peers must agree on it, because neither function
 * ids nor data carry anything to re-align them.
 */
#include "net/crpc_router.h"

REFLECT(CRPCRouter, Component) { FIELD(TargetChildComponent); }
REFLECT(ParentCRPC, Component) { FIELD(childrenRpcBehaviours); }
REFLECT(RpcStub, Component) {}

std::string CRPCRouter::GetRoutedType() const { return targetRPCable() ? TargetChildComponent->typeInfo().name : ""; }

std::string CRPCRouter::RoutedTypeOf(ByteView catchupData) {
  ByteBuffer::PrepReadBuffer(catchupData);
  return ByteBuffer::ReadString();
}

void CRPCRouter::OnCreate() {
  if (targetRPCable()) return;
  Log::Error("Target component '{0}' from router on object '{1}' is not IRPCable!", TargetChildComponent, name());
}

bool CRPCRouter::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  if (!targetRPCable()) return false;
  if (IsRegistered()) {
    Log::Error(this, "Attempted to re-registered already registered network component 'CRPCRouter'!");
    return false;
  }
  // The router registers first and its target second; if its own registration fails, the target is
  // not touched.
  return IRPCable::BeginRegisteringRPCs(headerRef) && targetRPCable()->BeginRegisteringRPCs(headerRef);
}

void CRPCRouter::GetSerializationData() {
  if (!targetRPCable()) return;
  ByteBuffer::Write(GetRoutedType());
  targetRPCable()->GetSerializationData();
}

void CRPCRouter::DeserializeFromData() {
  if (!targetRPCable()) return;
  // GetSerializationData wrote the class name ahead of the target's data. It is read and dropped
  // here so that the target starts at its own first value.
  ByteBuffer::ReadString();
  targetRPCable()->DeserializeFromData();
}

bool ParentCRPC::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  // Children register in list order and before the parent, so the list must be ordered alike on
  // both peers. The first child that refuses ends the registration.
  for (const Ref<IRPCable>& child : childrenRpcBehaviours) {
    if (!child->BeginRegisteringRPCs(headerRef)) return false;
  }
  return IRPCable::BeginRegisteringRPCs(headerRef);
}

void ParentCRPC::GetSerializationData() {
  for (const Ref<IRPCable>& child : childrenRpcBehaviours) child->GetSerializationData();
}

void ParentCRPC::DeserializeFromData() {
  for (const Ref<IRPCable>& child : childrenRpcBehaviours) child->DeserializeFromData();
}
