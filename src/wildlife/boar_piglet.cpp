/*
 * Moves a piglet about a small patch of ground once it is enabled, and holds its physics back
 * until its popup has finished. OnCreate gathers the components and subscribes to the popup,
 * PopupCompleted switches the body on, and Wander loops between a random goal and a rest for as
 * long as the piglet is enabled.
 */
#include "wildlife/boar_piglet.h"

#include "common/units/mover.h"
#include "common/units/require.h"
#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "presentation/scenery/popup.h"

REFLECT(PigletData) {}

REFLECT(BoarPiglet, Component) { FIELD(walkSpeed); }

namespace {

constexpr float HabitatReach = 2.f;
constexpr float RestSeconds = 2.f;

}  // namespace

void BoarPiglet::OnCreate() {
  _animator = GetComponent<Animator>();
  _animSync = GetComponent<AnimationSync>();
  _rigidbody2D = GetComponent<Rigidbody>();
  _mover = Require::Component<Mover>(object());
  // It has no physics until it has sprung out of the ground.
  if (_rigidbody2D) _rigidbody2D->setSimulated(false);
  _popup = GetComponent<Popup>();
  if (_popup) _popup->popupCompleted.Subscribe(this, &BoarPiglet::PopupCompleted);
  FollowAuthority();
}

void BoarPiglet::PopupCompleted() {
  if (_rigidbody2D) _rigidbody2D->setSimulated(true);
  if (_popup) _popup->popupCompleted.Unsubscribe(this, &BoarPiglet::PopupCompleted);
}

void BoarPiglet::OnDisable() {
  if (_popup) _popup->popupCompleted.Unsubscribe(this, &BoarPiglet::PopupCompleted);
  // The next enabling marks out a new patch around wherever the piglet then stands.
  _habitatSet = false;
}

void BoarPiglet::OnDestroy() {
  if (_popup) _popup->popupCompleted.Unsubscribe(this, &BoarPiglet::PopupCompleted);
  DeregisterWithNetworkBoss();
}

Task BoarPiglet::Wander() {
  co_yield Task::NextFrame();
  if (!_habitatSet) {
    // A piglet at x 10 keeps to 8 to 12. The bounds are fixed once, so that goals don't drift
    // along with it.
    _habitat = {x() - HabitatReach, x() + HabitatReach};
    _habitatSet = true;
  }
  while (enabled()) {
    _mover->SetGoalNoSkein(_habitat.Random(), walkSpeed);
    co_yield Task::Until([this] { return !_mover->movingToGoal(); });
    co_yield Task::Seconds(RestSeconds);
  }
}

void BoarPiglet::SetAnimation(int animCode) { Log::Error("A piglet mirrors no animation ({0})", animCode); }
void BoarPiglet::PassthroughAnimationSend(int animCode) { Log::Error("A piglet sends no animation ({0})", animCode); }
