#pragma once

#include "net/rpcable.h"

/// A projectile whose flight the other peer simulates for itself.
class ISoftsimReceiver {
 public:
  /// The launch has been applied; the launcher's own arguments are waiting in ByteBuffer.
  virtual void ReceiveInitialise() {}
  virtual void PostRecvStop() {}

 protected:
  virtual ~ISoftsimReceiver() = default;
};

/// Sends only the launch and the stop of a projectile, and lets the peer's own physics fly it in between.
class NetworkSoftSimulator : public Component, public IRPCable {
 public:
  /// Sends the launch from where the object is now, followed by the launcher's own arguments.
  template <class... Values>
  void SendLaunch(Vector2 impulse, float angularVelocity, const Values&... values) {
    ByteBuffer::PrepWriteBuffer();
    (ByteBuffer::Write(values), ...);
    SendVelocity(impulse, angularVelocity);
  }
  /// The same, for arguments that have been written to ByteBuffer already.
  void SendVelocity(Vector2 impulse, float angularVelocity);
  void SendStop() { _stopPhysics.Send(position()); }

  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override {
    return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register already registered RPC component!");
  }
  void OnStart() override;

 private:
  void RecvVelocity();
  void RecvStop(Vector3 place);

  PeerCall<RawArguments> _velocitySync{this, &NetworkSoftSimulator::RecvVelocity};
  PeerCall<PackedPosition> _stopPhysics{this, &NetworkSoftSimulator::RecvStop};
};
