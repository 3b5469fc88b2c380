/*
 * Each change goes to the local animator first and then, if this peer has world authority and the
 * unit has an AnimationSync, to the peer with the same code and value. Codes that arrive take the
 * way through ApplyReceived, which does not pass through SendFromHost.
 */
#include "citizens/habits/unit_animator.h"

#include "net/network_big_boss.h"
#include "net/sync/animation_sync.h"

namespace {

template <class... Values>
void SendFromHost(Ref<AnimationSync> sync, int code, const Values&... values) {
  if (sync && NetworkBigBoss::HasWorldAuth()) sync->Send(code, values...);
}

}  // namespace

UnitAnimator::UnitAnimator(Ref<SceneObject> unit)
    : _animator(unit->GetComponent<Animator>()), _sync(unit->GetComponent<AnimationSync>()) {}

void UnitAnimator::Trigger(int trigger) const {
  _animator->SetTrigger(trigger);
  SendFromHost(_sync, trigger);
}

void UnitAnimator::SetBool(int parameter, bool value) const {
  _animator->SetBool(parameter, value);
  SendFromHost(_sync, parameter, value);
}

void UnitAnimator::SetInteger(int parameter, int value) const {
  _animator->SetInteger(parameter, value);
  SendFromHost(_sync, parameter, value);
}

void UnitAnimator::SetFloat(int parameter, float value) const {
  _animator->SetFloat(parameter, value);
  SendFromHost(_sync, parameter, value);
}

void UnitAnimator::SendCode(int code) const { SendFromHost(_sync, code); }

// Nothing is sent here, so the receiving side has to clear its own triggers, as
// Peasant::SetAnimation does before it applies a code.
void UnitAnimator::ResetTriggers(std::initializer_list<int> triggers) const {
  for (const int trigger : triggers) _animator->ResetTrigger(trigger);
}

void UnitAnimator::ApplyReceived(int code) const {
  // A unit's code is shared by templates whose animators know only some of its parameters.
  if (_animator->HasParameter(code)) AnimationSync::ApplyReceived(_animator, code);
}
