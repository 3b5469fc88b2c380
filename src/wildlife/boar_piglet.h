#pragma once

#include "common/units/ranges.h"
#include "net/authority_req.h"
#include "net/sync/animation_sync.h"
#include "saves/persistent.h"

class Mover;
class Popup;
class Rigidbody;

/// A piglet saves only that it exists.
struct PigletData {};

/// Pops up by the boar's bush and potters about.
class BoarPiglet : public Component, public IAuthorityReq, public IAnimReceiver, public Persistent::IBehaviour {
 public:
  SavedRecord RetrieveData() override { return PigletData{}; }
  void ApplyData(const SavedRecord&) override {}

  /// Piglets mirror no animations of their own.
  void SetAnimation(int animCode) override;
  void PassthroughAnimationSend(int animCode) override;

  void OnCreate() override;
  void OnEnable() override { StartTask(Wander()); }
  void OnDisable() override;
  void OnDestroy() override;

  float walkSpeed = 0.6f;

 private:
  REFLECTED

  void PopupCompleted();
  Task Wander();

  Ref<Mover> _mover;
  Ref<Animator> _animator;
  Ref<AnimationSync> _animSync;
  Ref<Popup> _popup;
  Ref<Rigidbody> _rigidbody2D;
  FloatRange _habitat;
  bool _habitatSet = false;
};
