/*
 * Moves a look's weight over time and counts down to its removal. `TweenTo` records a movement and
 * `Step` carries it out by the frame's delta time, so `Step` has to run once a frame. Removal is
 * only flagged in `removeNow`; taking the fader off its stack is left to the stack's owner.
 */
#include "presentation/blend/blender_state_fader.h"

#include "net/byte_buffer.h"
#include "presentation/blend/blender.h"

REFLECT(BlenderStateFaderData) {
  FIELD(name);
  FIELD(weight);
  FIELD(targetWeight);
  FIELD(durationRemaining);
  FIELD(timeToLive);
}

BlenderStateFader::BlenderStateFader(Ref<BlenderState> state, float weight, float duration, float targetWeight)
    : state(state), weight(weight) {
  // Without a duration this overwrites the starting weight at once: weight 0 with target 1 begins
  // at 1.
  TweenTo(targetWeight, duration);
}

void BlenderStateFader::TweenTo(float targetWeight, float duration, float delay, bool removeAfter) {
  if (duration <= 0.f && delay <= 0.f) {
    weight = targetWeight;
    return;
  }
  _tweenStartWeight = weight;
  _tweenTargetWeight = targetWeight;
  _tweenDuration = duration;
  _tweenDelay = delay;
  _elapsedTime = 0.f;
  _animating = true;
  removeNow = false;
  // A new tween replaces any earlier time limit, and -1 stands for none.
  _timeToLive = removeAfter ? duration + delay : -1.f;
}

void BlenderStateFader::Remove(float timeToLive) {
  removeNow = timeToLive <= 0.f;
  if (!removeNow) _timeToLive = timeToLive;
}

void BlenderStateFader::Step() {
  if (_animating) {
    _elapsedTime += Time::deltaTime();
    const float moving = _elapsedTime - _tweenDelay;
    // With a delay of 2 and a duration of 4, 3 seconds give a moving time of 1 and a quarter of
    // the way. With a duration of 0 the tween ends as soon as the delay has passed, so the
    // division below is not reached.
    _animating = moving <= _tweenDuration;
    if (!_animating) {
      weight = _tweenTargetWeight;
    } else if (moving > 0.f) {
      weight = Mathf::Lerp(_tweenStartWeight, _tweenTargetWeight, moving / _tweenDuration);
    }
  }
  if (removeNow || _timeToLive <= 0.f) return;
  _timeToLive -= Time::deltaTime();
  removeNow = _timeToLive <= 0.f;
}

BlenderStateFaderData BlenderStateFader::GetData() const {
  // A settled fader reports its own weight as the target, so restoring it starts no movement.
  if (!_animating) return {state->name(), weight, weight, 0.f, _timeToLive};
  return {state->name(), weight, _tweenTargetWeight, _tweenDelay + _tweenDuration - _elapsedTime, _timeToLive};
}

std::string BlenderStateFader::WriteState() const {
  // The time that it still waits counts, so that a look that holds before it fades holds on the client too.
  const float remaining = _animating ? std::max(_tweenDelay + _tweenDuration - _elapsedTime, 0.f) : 0.f;
  ByteBuffer::Write(std::string_view(state->name()), weight, remaining > 0.f ? _tweenTargetWeight : weight, remaining);
  if (!Blender::canLog) return {};
  return Format("Writing network blender state {0} w:{1} / t:{2}/ d:{3} ", state, weight, _tweenTargetWeight,
                remaining);
}
