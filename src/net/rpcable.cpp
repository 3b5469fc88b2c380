/*
 * Ties the calls that a component declares to ids in its object's table. Each call adds itself to
 * its owner's list when it is constructed; registration or a usurp then walks calls() and gives
 * each one its id, which SendWritten later passes to the table. For an arriving call the table
 * holds the entry made by MakeTableEntry, which checks the sender before the handler runs.
 * Catch-up data takes the same shared ByteBuffer but is tagged with a type name instead of an id.
 */
#include "net/rpcable.h"

#include "net/crpc_header.h"
#include "net/network_big_boss.h"

namespace {

// The equality settles both one-sided cases: a Client call yields false == isHost, which passes
// only for a client.
bool MaySend(SentBy sender, bool isHost) { return sender == SentBy::Either || (sender == SentBy::Host) == isHost; }

}  // namespace

// A table that is no longer current counts as none, so the component can enter a new one without a
// reset.
bool IRPCable::IsRegistered() const { return parentHeaderRef && parentHeaderRef->isCurrent(); }

bool IRPCable::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  if (IsRegistered()) {
    Log::Error(&component(), "Attempted to re-register already registered RPC component '{0}'!",
               component().typeInfo().name);
    return false;
  }
  parentHeaderRef = headerRef;
  // The id is what travels when a call is sent, so both peers must walk the same calls in the same
  // order.
  for (RemoteCallBase* call : calls()) call->_functionID = headerRef->RegisterRPC(call->MakeTableEntry(), call->name());
  return true;
}

bool IRPCable::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef, std::string_view refusal) {
  if (!IsRegistered()) return IRPCable::BeginRegisteringRPCs(headerRef);
  Log::Error(&component(), "{0}", refusal);
  return false;
}

std::string_view IRPCable::CatchupTypeName() const { return component().typeInfo().name; }

IRPCData IRPCable::GatherCatchupData() {
  // The buffer is shared: nothing else may start a message between this line and Finalise.
  ByteBuffer::PrepWriteBuffer();
  GetSerializationData();
  return {std::string(CatchupTypeName()), ByteBuffer::Finalise()};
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
  const std::vector<RemoteCallBase*> all = calls();
  // Calls without a given id get -1 and surplus ids are cut off: three calls with {4, 5} end up
  // with 4, 5 and -1.
  overwriteIndeces.resize(all.size(), -1);
  for (size_t i = 0; i < all.size(); ++i) {
    all[i]->_functionID = overwriteIndeces[i];
    headerRef->ReplaceRPC(all[i]->_functionID, all[i]->MakeTableEntry(), GetGO(), all[i]->name());
  }
}

std::vector<int> IRPCable::GetOverwriteIndeces() const {
  std::vector<int> indices;
  for (const RemoteCallBase* call : calls()) indices.push_back(call->_functionID);
  return indices;
}

std::vector<RemoteCallBase*> IRPCable::calls() const {
  std::vector<RemoteCallBase*> all = _calls;
  // Members of a base class are constructed first, so in a single list their calls would push back
  // the ids of the component's own.
  all.insert(all.end(), _lastCalls.begin(), _lastCalls.end());
  return all;
}

Ref<SceneObject> IRPCable::GetGO() const { return component().object(); }

int IRPCable::netID() const { return parentHeaderRef ? parentHeaderRef->netID : -1; }

// IRPCable does not derive from Component, so this casts across to the sibling base; a class
// without that base makes it throw std::bad_cast.
const Component& IRPCable::component() const { return dynamic_cast<const Component&>(*this); }

RemoteCallBase::RemoteCallBase(IRPCable& owner, SentBy sender, CallOrder order, std::function<void()> receive,
                               const void* handler)
    : _owner(owner), _sender(sender), _receive(std::move(receive)), _handler(handler) {
  (order == CallOrder::AfterOwnCalls ? owner._lastCalls : owner._calls).push_back(this);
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
    // The sender is the other peer, so its role is the opposite of this one's: the host asks here
    // about a client.
    if (!MaySend(_sender, !NetworkBigBoss::HasWorldAuth())) throw BadMessage("That peer may not send this call");
    _receive();
  };
}
