/*
 * Lets a coin fly along a curve to a fixed point or a moving object. `MoveTo` makes the coin fake,
 * so that physics lets go of it, and fixes start, end and duration. `OnUpdate` then carries it
 * along until `doneMove`, after which the coin is pinned to its target each frame. A message that
 * the coin is real again ends a running flight.
 */
#include "units/droppables/coin.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "platform/stats/stats.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "services/audio/audio_emitter.h"
#include "units/effects.h"

REFLECT(Coin, Droppable) {
  FIELD(moveSpeed);
  FIELD(moveCurve);
  FIELD(hitGroundSound);
  FIELD(isGem);
}

namespace {

/// A coin that is to vanish shrinks and fades to half from this share of its flight on.
constexpr float ShrinkFrom = 0.75f;
constexpr float ShrunkSize = 0.5f;

}  // namespace

void Coin::OnEnable() {
  Droppable::OnEnable();
  GetComponent<SpriteRenderer>()->setEnabled(true);
  _moving = false;
  _hasHitGround = false;
  persistent = GetComponent<Persistent>();
}

void Coin::OnDisable() {
  Droppable::OnDisable();
  // Dropped here so that a coin reused from the pool does not follow its former target.
  _moveTargetObject = nullptr;
  doneMove = false;
}

void Coin::MoveTo(Ref<SceneObject> target, Vector3 offset, bool destroyAfter) {
  _moveTargetObject = target;
  _moveTargetOffset = offset;
  StartFlight(target->position() + offset, destroyAfter);
}

void Coin::MoveTo(Vector3 targetPosition, bool destroyAfter) {
  _moveTargetObject = nullptr;
  StartFlight(targetPosition, destroyAfter);
}

void Coin::StartFlight(Vector3 target, bool destroyAfter) {
  SetFake(true);
  _moveStart = position();
  _moveTarget = target;
  // Fixed at the start: 6 units at a `moveSpeed` of 3 take 2 seconds, however the target moves
  // meanwhile.
  _moveDuration = glm::distance(_moveStart, target) / moveSpeed;
  _moveElapsedTime = 0.f;
  _destroyAfterMove = destroyAfter;
  _moving = true;
  doneMove = false;
}

void Coin::OnUpdate() {
  if (IsFake() && _moving) Fly();
  // Not an `else`: the frame in which `Fly` ends the flight falls through to here, which puts the
  // coin exactly on its target.
  if (doneMove) {
    TrackTarget();
    setPosition(_moveTarget);
  }
}

void Coin::TrackTarget() {
  if (_moveTargetObject) _moveTarget = _moveTargetObject->TransformPoint(_moveTargetOffset);
}

void Coin::Fly() {
  _moveElapsedTime += Time::deltaTime();
  TrackTarget();

  // A flight of no length has a duration of 0 and ends here, before the division below. A target
  // that goes inactive ends the flight early.
  if (_moveElapsedTime >= _moveDuration || (_moveTargetObject && !_moveTargetObject->activeInHierarchy())) {
    _moving = false;
    doneMove = true;
    if (_destroyAfterMove) Pool::DespawnOrDestroy(object());
    return;
  }

  const float fraction = _moveElapsedTime / _moveDuration;
  setPosition(Mathf::Lerp(_moveStart, _moveTarget, moveCurve.Evaluate(fraction)));
  if (_destroyAfterMove) {
    // At a fraction of 0.875 half of the last quarter is over, so size and alpha are both 0.75.
    const float size = Mathf::Lerp(1.f, ShrunkSize, Mathf::InverseLerp(ShrinkFrom, 1.f, fraction));
    setLocalScale({size, size, 1.f});
    _spriteFX->setAlpha(size);
  }
}

void Coin::Bounce() { _rigidbody->setVelocity({Random::Range(-0.2f, 0.2f), std::max(_rigidbody->velocity().y, 1.f)}); }

void Coin::OnTriggerExit(Ref<Collider> other) {
  // The dropper need not wait out the cooldown: once he has left the trigger, he too may pick the
  // coin up.
  if (pickUpPolicy() == PickUpPolicy::AnybodyExceptDropper && other->object() == dropper) {
    setPickUpPolicy(PickUpPolicy::Anybody);
  }
}

void Coin::OnCollisionEnter(const Collision&) {
  if (std::exchange(_hasHitGround, true)) return;
  PlayAt(hitGroundSound, position());
  if (droppedBy == DropType::Player) Managers::Inst()->stats->SetBool(Stat::CoinDroppedOnGround);
}

void Coin::OnRemoteSpawn() { setPickUpPolicy(PickUpPolicy::Blocked); }

void Coin::OnFakeChanged(bool receivedOverNet) {
  // A change that came over the net is not sent back, or peers would echo it.
  if (!receivedOverNet) SendFakeChanged(IsFake());
  if (!IsFake() && activeInHierarchy() && _animator) StartTask(WakeAnimator());
}

Task Coin::WakeAnimator() {
  _animator->cullingMode = Animator::CullingMode::AlwaysAnimate;
  co_yield Task::NextFrame();
  _animator->cullingMode = Animator::CullingMode::CullCompletely;
}

void Coin::RecvFakeChanged(bool fake) {
  Droppable::RecvFakeChanged(fake);
  if (!fake) _moving = false;
}
