/*
 * Stops the animator's own playback, then sets the pose on each update from the wind at the
 * starting position.
 */
#include "presentation/sprites/animated_by_wind.h"

#include "engine/animation/animator.h"
#include "world/world.h"

REFLECT(AnimatedByWind, Component) {}

namespace {

constexpr int ASWind = Animator::StringToHash("Wind");

}  // namespace

void AnimatedByWind::OnStart() {
  _windPosition = x();
  _animator = GetComponent<Animator>();
  _animator->speed = 0.f;
}

void AnimatedByWind::OnUpdate() {
  // Maps -1..1 to 0..1: a wind of 0.5 gives 0.75, or 0.25 when the object is mirrored with scale
  // -1.
  _animator->Play(ASWind, (worldScale().x * World::Current()->WindSpeedCapped(_windPosition) + 1.f) / 2.f);
}
