#pragma once

#include <cstring>

#include "net/crpc_data.h"
#include "net/wire_call.h"

class RemoteCallBase;

/// A component that talks to its counterpart on the other peer. It declares each of its calls as a member:
///
///   void RecvFlee(Mood mood, float x);
///   HostCall<uint8_t, float> _flee{this, &Sentry::RecvFlee};
///
/// and sends with `_flee.Send(mood, x)`. See docs/networking.md.
class IRPCable {
 public:
  /// Enters the declared calls in the object's table, in the order of their declaration. False when the component does
  /// not take part, or is in a table already.
  virtual bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef);

  /// Writes to ByteBuffer what a joining client needs to know, and reads it back there.
  virtual void GetSerializationData() {}
  virtual void DeserializeFromData() {}

  /// The type a record of this component is tagged with on the wire: its own class, unless it speaks for another.
  virtual std::string_view CatchupTypeName() const;
  /// What GetSerializationData writes, under CatchupTypeName.
  IRPCData GatherCatchupData();
  /// Data that cannot be read is logged and dropped.
  void ApplyCatchupData(ByteView data);

  /// Moves the declared calls to the given function ids of another object's table.
  void HandleUsurp(const CRPCHeaderRef& headerRef, std::vector<int> overwriteIndeces);
  std::vector<int> GetOverwriteIndeces() const;

  Ref<SceneObject> GetGO() const;
  /// The object's net id, or -1 until it is registered.
  int netID() const;

  /// The object's table; none until the object is registered.
  CRPCHeaderRef parentHeaderRef;

 protected:
  /// In a table of the present island.
  bool IsRegistered() const;
  /// The same, for a class whose second registration logs a text of its own.
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef, std::string_view refusal);

  IRPCable() = default;
  IRPCable(const IRPCable&) = delete;
  virtual ~IRPCable() = default;

 private:
  friend class RemoteCallBase;
  const Component& component() const;
  /// In the order of the table.
  std::vector<RemoteCallBase*> calls() const;

  std::vector<RemoteCallBase*> _calls;      // members of this component
  std::vector<RemoteCallBase*> _lastCalls;  // those declared `AfterOwnCalls`
};

/// Which peer may send a call. The other one's Send does nothing, and a call from it is dropped on arrival.
enum class SentBy { Host, Client, Either };

/// Where a call takes its place in the table. A base class that gives its calls to many components declares them
/// `AfterOwnCalls`, so that they follow the calls of whichever component it is part of.
enum class CallOrder { InDeclaration, AfterOwnCalls };

/// The part of a remote call that does not depend on its arguments.
class RemoteCallBase {
 public:
  RemoteCallBase(const RemoteCallBase&) = delete;

  /// Whether a call would reach the peer now: the object is registered, and the peer is there and has caught up.
  bool CanSend() const;
  /// Sends what has been written to ByteBuffer as this call's arguments.
  void SendWritten() const;
  /// Its place in the object's table, or -1 until the object is registered.
  int functionID() const { return _functionID; }

 protected:
  RemoteCallBase(IRPCable& owner, SentBy sender, CallOrder order, std::function<void()> receive, const void* handler);

  /// Where a handler begins, for its name in the log; none for a virtual one.
  template <class Class, class Result, class... Parameters>
  static const void* AddressOf(Result (Class::*handler)(Parameters...)) {
    struct {
      uintptr_t pointer;
      ptrdiff_t adjustment;
    } parts;
    static_assert(sizeof handler == sizeof parts);
    std::memcpy(&parts, &handler, sizeof parts);
    return parts.pointer & 1 ? nullptr : reinterpret_cast<const void*>(parts.pointer);
  }

 private:
  friend class IRPCable;
  std::function<void()> MakeTableEntry() const;
  RemoteMethodName name() const { return {.isMethod = true, .address = _handler}; }

  IRPCable& _owner;
  SentBy _sender;
  int _functionID = -1;
  std::function<void()> _receive;
  const void* _handler;
};

template <SentBy sender, class... Wire>
class RemoteCall : public RemoteCallBase {
 public:
  template <class Owner, class Class, class Result, class... Parameters>
  RemoteCall(Owner* owner, Result (Class::*handler)(Parameters...), CallOrder order = CallOrder::InDeclaration)
      : RemoteCallBase(*owner, sender, order,
                       WireCall::Layout<Wire...>::template Receiver<Parameters...>(
                           [owner, handler](Parameters... arguments) { (owner->*handler)(arguments...); }),
                       AddressOf(handler)) {}

  /// Does nothing when there is nobody to send to, so it needs no guard.
  template <class... Args>
  void Send(const Args&... args) const {
    if (!CanSend()) return;
    WireCall::Layout<Wire...>::Write(args...);
    SendWritten();
  }
};

template <class... Wire>
using HostCall = RemoteCall<SentBy::Host, Wire...>;
template <class... Wire>
using ClientCall = RemoteCall<SentBy::Client, Wire...>;
template <class... Wire>
using PeerCall = RemoteCall<SentBy::Either, Wire...>;

/// A component that wants to know when its pooled object was spawned on the peer's behalf.
class INetSpawnable {
 public:
  virtual void OnRemoteSpawn() = 0;

 protected:
  virtual ~INetSpawnable() = default;
};
