#pragma once

#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,  ///< Pulls back a little before it sets off.
  OutBack,
  OutBounce
};

/// How far along an eased motion is when `t` of its time has passed.
float Eased(Ease ease, float t);

/// A handle to a change that runs by itself from the next Tweens phase on. It is harmless once the change has ended.
/// A tween dies with its owner, so its callbacks may capture the owner's `this`.
class Tween {
 public:
  Tween() = default;
  Tween(std::nullptr_t) {}

  /// Calls `apply` every frame with the eased progress, ending on exactly 1.
  static Tween Progress(Ref<Object> owner, float seconds, std::function<void(float)> apply);
  /// Blends a float, vector or colour.
  template <class T, class Setter>
  static Tween To(Ref<Object> owner, T from, T to, float seconds, Setter set) {
    return Progress(owner, seconds, [=](float t) { set(t == 1.f ? to : from + (to - from) * t); });
  }

  // These start from where the object is once their delay has passed, and the object is their owner.
  static Tween Move(Ref<SceneObject> object, Vector3 to, float seconds);
  static Tween MoveX(Ref<SceneObject> object, float to, float seconds);
  static Tween MoveY(Ref<SceneObject> object, float to, float seconds);
  static Tween MoveZ(Ref<SceneObject> object, float to, float seconds);
  static Tween LocalMove(Ref<SceneObject> object, Vector3 to, float seconds);
  static Tween LocalMoveX(Ref<SceneObject> object, float to, float seconds);
  static Tween LocalMoveY(Ref<SceneObject> object, float to, float seconds);
  static Tween LocalMoveZ(Ref<SceneObject> object, float to, float seconds);
  /// By the shorter way round.
  static Tween Rotate(Ref<SceneObject> object, float degrees, float seconds);
  static Tween LocalRotate(Ref<SceneObject> object, float degrees, float seconds);
  static Tween Scale(Ref<SceneObject> object, Vector3 to, float seconds);
  /// Jerks the local position to and fro `vibrato` times a second, each jerk up to `randomness` degrees off the
  /// opposite of the last, and ends where it began.
  static Tween ShakePosition(Ref<SceneObject> object, float seconds, Vector3 strength, int vibrato = 10,
                             float randomness = 90.f, bool fadeOut = true);

  /// An empty tween that others are added to. They then run on its clock, and end when it is killed.
  static Tween Sequence(Ref<Object> owner);
  /// After everything added so far.
  Tween& Append(Tween next);
  /// Together with the one appended last.
  Tween& Join(Tween other);
  Tween& AppendInterval(float seconds);
  Tween& AppendCallback(std::function<void()> callback);

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  /// Runs on real time, so also while the game is paused.
  Tween& SetUnscaled(bool unscaled = true);
  /// Not called for a tween that is killed.
  Tween& OnComplete(std::function<void()> callback);

  bool IsActive() const;
  explicit operator bool() const { return IsActive(); }
  /// Stops it where it is.
  void Kill();
  /// Jumps to its end.
  void Complete();
  static void KillAll(Ref<Object> owner);

  struct Motion;

 private:
  Tween& Insert(Tween part, bool afterAll);

  std::weak_ptr<Motion> _motion;
};
