#include "net/rpcable.h"

#include "net/crpc_header.h"
#include "net/network_big_boss.h"

namespace {

bool MaySend(SentBy sender, bool isHost) { return sender == SentBy::Either || (sender == SentBy::Host) == isHost; }

}  // namespace

bool IRPCable::IsRegistered() const { return parentHeaderRef && parentHeaderRef->isCurrent(); }

bool IRPCable::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  if (IsRegistered()) {
    Log::Error(&component(), "Attempted to re-register already registered RPC component '{0}'!",
               component().typeInfo().name);
    return false;
  }
  parentHeaderRef = headerRef;
  for (RemoteCallBase* call : _calls) call->_functionID = headerRef->RegisterRPC(call->MakeTableEntry());
  return true;
}

IRPCData IRPCable::GatherCatchupData() {
  ByteBuffer::PrepWriteBuffer();
  GetSerializationData();
  return {component().typeInfo().name, ByteBuffer::Finalise()};
}

void IRPCable::ApplyCatchupData(ByteView data) {
  Guarded(&component(), [&] {
    try {
      ByteBuffer::PrepReadBuffer(data);
      DeserializeFromData();
    } catch (const BadMessage& error) {
      Log::Error(&component(), "Dropped the catch-up data of {0}: {1}", component().typeInfo().name, error);
    }
  });
}

void IRPCable::HandleUsurp(const CRPCHeaderRef& headerRef, std::vector<int> overwriteIndeces) {
  parentHeaderRef = headerRef;
  overwriteIndeces.resize(_calls.size(), -1);
  for (size_t i = 0; i < _calls.size(); ++i) {
    _calls[i]->_functionID = overwriteIndeces[i];
    headerRef->ReplaceRPC(_calls[i]->_functionID, _calls[i]->MakeTableEntry(), GetGO());
  }
}

std::vector<int> IRPCable::GetOverwriteIndeces() const {
  std::vector<int> indices;
  for (const RemoteCallBase* call : _calls) indices.push_back(call->_functionID);
  return indices;
}

Ref<SceneObject> IRPCable::GetGO() const { return component().object(); }

int IRPCable::netID() const { return parentHeaderRef ? parentHeaderRef->netID : -1; }

const Component& IRPCable::component() const { return dynamic_cast<const Component&>(*this); }

RemoteCallBase::RemoteCallBase(IRPCable& owner, SentBy sender, std::function<void()> receive)
    : _owner(owner), _sender(sender), _receive(std::move(receive)) {
  owner._calls.push_back(this);
}

bool RemoteCallBase::CanSend() const {
  return _functionID >= 0 && _owner.parentHeaderRef && NetworkBigBoss::IsPeerListening() &&
         MaySend(_sender, NetworkBigBoss::HasWorldAuth());
}

void RemoteCallBase::SendWritten() const {
  if (CanSend()) _owner.parentHeaderRef->CallMethodRemotely(_functionID);
}

// A table can outlive a component, so the entry checks that this call still exists.
std::function<void()> RemoteCallBase::MakeTableEntry() const {
  return [this, owner = Ref<Component>(&_owner.component())] {
    if (!owner) throw BadMessage("The component has been destroyed");
    if (!MaySend(_sender, !NetworkBigBoss::HasWorldAuth())) throw BadMessage("That peer may not send this call");
    _receive();
  };
}
