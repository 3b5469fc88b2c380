#pragma once

#include "net/rpcable.h"

class Animator;

/// An animated unit whose animator parameters are mirrored by an AnimationSync on the same object.
class IAnimReceiver {
 public:
  /// Applies a received parameter, whose value is waiting in ByteBuffer. Unless overridden, it sets the parameter of
  /// that id on the first animator on or below the object, whatever its type.
  virtual void SetAnimation(int animCode);
  /// Sends a change on the unit's behalf, with the values its caller has written to ByteBuffer (the damageable's death
  /// bool). Unless overridden, it sends the code in front of them.
  virtual void PassthroughAnimationSend(int animCode);

 protected:
  virtual ~IAnimReceiver() = default;
};

/// Sets animator parameters here and, from the host, on the peer.
class AnimationSync : public Component, public IRPCable {
 public:
  void SetAndSendAnimationTrigger(Ref<Animator> animator, int animTrigger);
  void SetAndSendAnimationBool(Ref<Animator> animator, int id, bool value);
  void SetAndSendAnimationInt(Ref<Animator> animator, int id, int value);
  void SetAndSendAnimationFloat(Ref<Animator> animator, int id, float value);

  /// Sends the code and the given values, from either peer.
  template <class... Values>
  void Send(int animCode, const Values&... values) {
    if (!_animation.CanSend()) return;
    ByteBuffer::PrepWriteBuffer();
    (ByteBuffer::Write(values), ...);
    SendAnimation(animCode);
  }
  /// Sends the code in front of whatever has been written to ByteBuffer.
  void SendAnimation(int animCode);

  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override {
    return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register already registered RPC component!");
  }

  /// Reads a value of the parameter's own type from ByteBuffer and sets it.
  static void ApplyReceived(Ref<Animator> animator, int animCode);

 private:
  void RecvAnimation();

  PeerCall<RawArguments> _animation{this, &AnimationSync::RecvAnimation};
};
