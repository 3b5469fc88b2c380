/*
 * Carries animator parameters to the peer as a code followed by a value. The setters apply a
 * change here and, on the host, pass it to Send; RecvAnimation reads the code on the other side
 * and leaves the value in ByteBuffer for the object's IAnimReceiver. No type travels with the
 * message: ApplyReceived takes it from the animator's own parameter.
 */
#include "net/sync/animation_sync.h"

#include "engine/animation/animator.h"
#include "net/network_big_boss.h"

REFLECT(AnimationSync, Component) {}

void IAnimReceiver::SetAnimation(int animCode) {
  AnimationSync::ApplyReceived(dynamic_cast<Component&>(*this).GetComponentInChildren<Animator>(true), animCode);
}

void IAnimReceiver::PassthroughAnimationSend(int animCode) {
  // Without an AnimationSync on the same object nothing is sent.
  if (const auto sync = dynamic_cast<Component&>(*this).GetComponent<AnimationSync>()) sync->SendAnimation(animCode);
}

void AnimationSync::SetAndSendAnimationTrigger(Ref<Animator> animator, int animTrigger) {
  animator->SetTrigger(animTrigger);
  // The call itself is open to both peers, so it is this test that keeps a client's local change
  // from being sent.
  if (NetworkBigBoss::HasWorldAuth()) Send(animTrigger);
}

void AnimationSync::SetAndSendAnimationBool(Ref<Animator> animator, int id, bool value) {
  animator->SetBool(id, value);
  if (NetworkBigBoss::HasWorldAuth()) Send(id, value);
}

void AnimationSync::SetAndSendAnimationInt(Ref<Animator> animator, int id, int value) {
  animator->SetInteger(id, value);
  if (NetworkBigBoss::HasWorldAuth()) Send(id, value);
}

void AnimationSync::SetAndSendAnimationFloat(Ref<Animator> animator, int id, float value) {
  animator->SetFloat(id, value);
  if (NetworkBigBoss::HasWorldAuth()) Send(id, value);
}

void AnimationSync::SendAnimation(int animCode) {
  if (!_animation.CanSend()) return;
  // The values are in the buffer already, so the code has to go in front of them: the peer reads
  // it first to learn what follows.
  ByteBuffer::PrependAnimCode(animCode);
  _animation.SendWritten();
}

void AnimationSync::RecvAnimation() {
  const int animCode = ByteBuffer::ReadInt();
  const Ref<IAnimReceiver> receiver = GetComponent<IAnimReceiver>();
  if (!receiver)
    return Log::Error("Object '{0}' received an anim sync request, but no anim receiver is registered", name());
  receiver->SetAnimation(animCode);
}

void AnimationSync::ApplyReceived(Ref<Animator> animator, int animCode) {
  const auto parameters = animator->parameters();
  const auto parameter = std::ranges::find(parameters, animCode, &AnimatorParameter::nameHash);
  if (parameter == parameters.end()) return;  // as when it is set locally
  switch (parameter->type) {
    case AnimatorParameter::Type::Trigger: return animator->SetTrigger(animCode);
    // The sender must have written the type declared here; an int sent for a Float parameter would
    // have its bytes read as a float.
    case AnimatorParameter::Type::Bool: return animator->SetBool(animCode, ByteBuffer::ReadBool());
    case AnimatorParameter::Type::Int: return animator->SetInteger(animCode, ByteBuffer::ReadInt());
    case AnimatorParameter::Type::Float: return animator->SetFloat(animCode, ByteBuffer::ReadFloat());
  }
}
