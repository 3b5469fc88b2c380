#pragma once

#include "engine/animation/animator.h"

class AnimationSync;

/// A unit's animator together with its mirror on the peer. `->` reaches the local animator alone.
class UnitAnimator {
 public:
  UnitAnimator() = default;
  /// Takes the Animator and, if there is one, the AnimationSync of the object.
  explicit UnitAnimator(Ref<SceneObject> unit);

  Animator* operator->() const { return &*_animator; }
  Ref<Animator> local() const { return _animator; }

  // Each sets the parameter here and, from the host, on the peer.
  void Trigger(int trigger) const;
  void SetBool(int parameter, bool value) const;
  void SetInteger(int parameter, int value) const;
  void SetFloat(int parameter, float value) const;
  /// Sends a code that means more to the unit's counterpart than to the animator.
  void SendCode(int code) const;

  /// Only here: makes sure that none of these is still waiting to be used.
  void ResetTriggers(std::initializer_list<int> triggers) const;
  /// On the peer: sets the parameter that has arrived, whatever its type.
  void ApplyReceived(int code) const;

 private:
  Ref<Animator> _animator;
  Ref<AnimationSync> _sync;
};
