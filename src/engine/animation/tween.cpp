/*
 * Runs changes over time, each as a Motion that the list `running` owns while handles only watch
 * it through a weak pointer. Once per Tweens phase AdvanceAll moves each motion's clock on and
 * calls Seek, which applies the eased progress and, at the end, the completion callback. A
 * sequence is a motion too: Insert takes its parts off the list, and from then on they get their
 * time from the sequence's own Seek. Ending a motion only sets isOver; the next AdvanceAll drops
 * it from the list, after which its handles find nothing.
 */
#include "engine/animation/tween.h"

#include <tweeny/easing.h>

#include "engine/engine.h"

/// The running change behind a handle.
struct Tween::Motion {
  Ref<Object> owner;
  std::function<void(float)> apply;
  std::function<void()> onComplete;
  Ease ease = Ease::OutQuad;
  float delay = 0.f;
  float duration = 0.f;
  float elapsed = 0.f;
  // Read only for motions in `running`; a part of a sequence follows the sequence's clock.
  bool isUnscaled = false;
  bool isOver = false;

  // Of a sequence
  std::vector<std::shared_ptr<Motion>> parts;
  // Where Join places its tween: the start of the latest appended part, before that tween's own
  // delay.
  float lastAppendedAt = 0.f;

  bool isActive() const { return !isOver && owner; }

  /// Shows the motion as it is `time` seconds after it was made.
  void Seek(float time) {
    // Nothing is applied before the delay has passed, which lets the tweens below take their
    // starting value at the first call of `apply`.
    if (!isActive() || time < delay) return;
    // With a duration of 0 this is true as soon as the delay has passed, so the division below
    // never meets a zero.
    const bool hasEnded = time >= delay + duration;
    if (apply) apply(hasEnded ? 1.f : Eased(ease, (time - delay) / duration));
    // Walks by index and checks isOver each time, because a callback of a part may append to this
    // sequence or kill it. At the end the parts get an infinite time, so that rounding leaves none
    // of them unfinished.
    for (size_t part = 0; part < parts.size() && !isOver; ++part) {
      parts[part]->Seek(hasEnded ? Mathf::Infinity : time - delay);
    }
    if (!hasEnded || isOver) return;
    // Set before the callback, so that a Complete called from inside it does nothing and the
    // callback cannot run twice.
    isOver = true;
    if (onComplete) onComplete();
  }
};

namespace {

std::vector<std::shared_ptr<Tween::Motion>> running;

void AdvanceAll() {
  // A copy, because callbacks start tweens and gather them into sequences.
  for (const auto& motion : std::vector(running)) {
    motion->elapsed += motion->isUnscaled ? Time::realDeltaTime() : Time::deltaTime();
    // A motion whose callback fails is ended, so it does not fail again each frame.
    if (!Guarded(motion->owner.get(), [&] { motion->Seek(motion->elapsed); })) motion->isOver = true;
  }
  std::erase_if(running, [](const auto& motion) { return !motion->isActive(); });
}

const FrameSystem tweenSystem(FramePhase::Tweens, AdvanceAll);

using VectorGetter = Vector3 (SceneMember::*)() const;
using VectorSetter = void (SceneMember::*)(Vector3);

// Blends the axes that `mask` has a 1 for, and leaves the others to whoever else moves the object.
Tween BlendAxes(Ref<SceneObject> object, VectorGetter get, VectorSetter set, Vector3 mask, Vector3 to, float seconds) {
  // The start is taken at the first call and kept in the lambda. The outer mix then picks per
  // axis: MoveX to 10 from (2, 5, 0) blends to (6, 7.5, 5) halfway, of which the mask lets only x
  // through, giving (6, 5, 0).
  return Tween::Progress(object, seconds, [=, from = std::optional<Vector3>()](float t) mutable {
    const Vector3 now = (*object.*get)();
    if (!from) from = now;
    (*object.*set)(glm::mix(now, glm::mix(*from, to, t), mask));
  });
}

Tween MoveInWorld(Ref<SceneObject> object, Vector3 mask, Vector3 to, float seconds) {
  return BlendAxes(object, &SceneMember::position, &SceneMember::setPosition, mask, to, seconds);
}

Tween MoveInParent(Ref<SceneObject> object, Vector3 mask, Vector3 to, float seconds) {
  return BlendAxes(object, &SceneMember::localPosition, &SceneMember::setLocalPosition, mask, to, seconds);
}

Tween Turn(Ref<SceneObject> object, float (SceneMember::*get)() const, void (SceneMember::*set)(float), float to,
           float seconds) {
  return Tween::Progress(object, seconds, [=, from = std::optional<float>()](float t) mutable {
    // From 350 to 10 the difference is 20, so the angle passes 360 halfway; at the end `to` itself
    // is set, and not 370.
    if (!from) from = (*object.*get)();
    (*object.*set)(t == 1.f ? to : *from + Mathf::DeltaAngle(*from, to) * t);
  });
}

// The offsets that a shake passes through, the first and last being zero.
std::vector<Vector3> ShakePoints(int jerks, Vector3 strength, float randomness, bool fadeOut) {
  std::vector<Vector3> points(jerks + 1, Vector3(0.f));
  float angle = Random::Range(0.f, 360.f);
  for (int jerk = 1; jerk < jerks; ++jerk) {
    // With 4 jerks the three inner points have the lengths 1, 0.75 and 0.5, before `strength`
    // scales them.
    const float fade = fadeOut ? 1.f - static_cast<float>(jerk - 1) / static_cast<float>(jerks) : 1.f;
    points[jerk] = Vector3(Mathf::Rotate({fade, 0.f}, angle), 0.f) * strength;
    angle += 180.f + Random::Range(-randomness, randomness);
  }
  return points;
}

constexpr Vector3 kAllAxes(1.f, 1.f, 1.f);
constexpr Vector3 kAxisX(1.f, 0.f, 0.f);
constexpr Vector3 kAxisY(0.f, 1.f, 0.f);
constexpr Vector3 kAxisZ(0.f, 0.f, 1.f);

}  // namespace

ENUM_NAMES(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InBack,
           OutBack, OutBounce);

float Eased(Ease ease, float t) {
  using Curves = tweeny::easing;
  // In the order of Ease.
  static constexpr std::array<float (*)(float, float, float), 13> curves = {
      Curves::linearEasing::run<float>,         Curves::sinusoidalInEasing::run<float>,
      Curves::sinusoidalOutEasing::run<float>,  Curves::sinusoidalInOutEasing::run<float>,
      Curves::quadraticInEasing::run<float>,    Curves::quadraticOutEasing::run<float>,
      Curves::quadraticInOutEasing::run<float>, Curves::cubicInEasing::run<float>,
      Curves::cubicOutEasing::run<float>,       Curves::cubicInOutEasing::run<float>,
      Curves::backInEasing::run<float>,         Curves::backOutEasing::run<float>,
      Curves::bounceOutEasing::run<float>};
  // The arguments are progress, start and end. A value added to Ease without a curve makes `at`
  // throw.
  return curves.at(ToBits(ease))(t, 0.f, 1.f);
}

Tween Tween::Progress(Ref<Object> owner, float seconds, std::function<void(float)> apply) {
  const auto motion = std::make_shared<Motion>();
  motion->owner = owner;
  motion->duration = std::max(seconds, 0.f);
  motion->apply = std::move(apply);
  // This entry keeps the motion alive; without it the handle would be empty as soon as this
  // function returns.
  running.push_back(motion);

  Tween tween;
  tween._motion = motion;
  return tween;
}

Tween Tween::Move(Ref<SceneObject> object, Vector3 to, float seconds) {
  return MoveInWorld(object, kAllAxes, to, seconds);
}
Tween Tween::MoveX(Ref<SceneObject> object, float to, float seconds) {
  // The target fills all three axes, and the mask lets only x take effect.
  return MoveInWorld(object, kAxisX, Vector3(to), seconds);
}
Tween Tween::MoveY(Ref<SceneObject> object, float to, float seconds) {
  return MoveInWorld(object, kAxisY, Vector3(to), seconds);
}
Tween Tween::MoveZ(Ref<SceneObject> object, float to, float seconds) {
  return MoveInWorld(object, kAxisZ, Vector3(to), seconds);
}

Tween Tween::LocalMove(Ref<SceneObject> object, Vector3 to, float seconds) {
  return MoveInParent(object, kAllAxes, to, seconds);
}
Tween Tween::LocalMoveX(Ref<SceneObject> object, float to, float seconds) {
  return MoveInParent(object, kAxisX, Vector3(to), seconds);
}
Tween Tween::LocalMoveY(Ref<SceneObject> object, float to, float seconds) {
  return MoveInParent(object, kAxisY, Vector3(to), seconds);
}
Tween Tween::LocalMoveZ(Ref<SceneObject> object, float to, float seconds) {
  return MoveInParent(object, kAxisZ, Vector3(to), seconds);
}

Tween Tween::Rotate(Ref<SceneObject> object, float degrees, float seconds) {
  return Turn(object, &SceneMember::rotation, &SceneMember::setRotation, degrees, seconds);
}
Tween Tween::LocalRotate(Ref<SceneObject> object, float degrees, float seconds) {
  return Turn(object, &SceneMember::localRotation, &SceneMember::setLocalRotation, degrees, seconds);
}

Tween Tween::Scale(Ref<SceneObject> object, Vector3 to, float seconds) {
  return BlendAxes(object, &SceneMember::localScale, &SceneMember::setLocalScale, kAllAxes, to, seconds);
}

Tween Tween::ShakePosition(Ref<SceneObject> object, float seconds, Vector3 strength, int vibrato, float randomness,
                           bool fadeOut) {
  // Two jerks are the fewest that have a point other than zero between the first and the last.
  const int jerks = std::max(2, Mathf::ToInt(static_cast<float>(vibrato) * seconds));
  auto shake = [object, jerks, points = ShakePoints(jerks, strength, randomness, fadeOut),
                rest = std::optional<Vector3>()](float t) mutable {
    if (!rest) rest = object->localPosition();
    const float along = t * static_cast<float>(jerks);
    // At the end of 5 jerks `along` is 5, so the clamp gives jerk 4 and the blend lands fully on
    // point 5, which is zero: the object is back at rest.
    const int jerk = Mathf::Clamp(Mathf::ToInt(along), 0, jerks - 1);
    object->setLocalPosition(*rest + Mathf::Lerp(points[jerk], points[jerk + 1], along - static_cast<float>(jerk)));
  };
  // The default OutQuad would crowd the jerks together at the start.
  return Progress(object, seconds, std::move(shake)).SetEase(Ease::Linear);
}

// Starts with no length and grows with each Insert. Its ease has no effect on the parts, since
// they are handed time and not progress.
Tween Tween::Sequence(Ref<Object> owner) { return Progress(owner, 0.f, nullptr); }

Tween& Tween::Append(Tween next) { return Insert(next, true); }
Tween& Tween::Join(Tween other) { return Insert(other, false); }

Tween& Tween::Insert(Tween part, bool afterAll) {
  const auto sequence = _motion.lock();
  const auto motion = part._motion.lock();
  if (!sequence || !motion) return *this;
  // The sequence owns and drives the motion from here on; left in the list, it would be advanced
  // twice.
  std::erase(running, motion);
  if (afterAll) sequence->lastAppendedAt = sequence->duration;
  // Appending A of 1 s and B of 0.5 s, then joining C of 2 s, starts A at 0 and both B and C at 1.
  // The sequence is then 3 s long, which is where the next append starts.
  motion->delay += sequence->lastAppendedAt;
  sequence->duration = std::max(sequence->duration, motion->delay + motion->duration);
  sequence->parts.push_back(motion);
  return *this;
}

Tween& Tween::AppendInterval(float seconds) {
  if (const auto sequence = _motion.lock()) Append(Progress(sequence->owner, seconds, nullptr));
  return *this;
}

Tween& Tween::AppendCallback(std::function<void()> callback) {
  // An empty sequence ends the moment its delay has passed, so its completion serves as a callback
  // at that point in time.
  if (const auto sequence = _motion.lock()) Append(Sequence(sequence->owner).OnComplete(std::move(callback)));
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (const auto motion = _motion.lock()) motion->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // This replaces the delay, including the offset that Insert adds, so it belongs before the tween
  // is put into a sequence.
  if (const auto motion = _motion.lock()) motion->delay = seconds;
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  if (const auto motion = _motion.lock()) motion->isUnscaled = unscaled;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (const auto motion = _motion.lock()) motion->onComplete = std::move(callback);
  return *this;
}

bool Tween::IsActive() const {
  const auto motion = _motion.lock();
  return motion && motion->isActive();
}

void Tween::Kill() {
  if (const auto motion = _motion.lock()) motion->isOver = true;
}

void Tween::Complete() {
  // Infinity is past any delay and duration, so `apply` gets 1, the parts finish in order and the
  // completion callback runs, all before this returns.
  if (const auto motion = _motion.lock()) motion->Seek(Mathf::Infinity);
}

void Tween::KillAll(Ref<Object> owner) {
  for (const auto& motion : running) {
    // Only marks the motions, so the list keeps its shape for a caller that is walking it.
    if (motion->owner == owner) motion->isOver = true;
  }
}
