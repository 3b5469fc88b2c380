/*
 * Alternates between an idle task, which turns and pecks at random intervals, and a flight that
 * OnUpdate moves frame by frame once Fly has set _flying. The flight is one-way: Fly also books
 * the despawn, and only OnEnable, for a bird taken into use again, clears the flag.
 */
#include "wildlife/bird.h"

#include "common/scene/pool.h"
#include "common/units/ranges.h"
#include "common/units/require.h"
#include "engine/animation/animator.h"

REFLECT(Bird, Component) {}

namespace {

constexpr int APFlying = Animator::StringToHash("Flying");
constexpr int APPeck = Animator::StringToHash("Peck");

constexpr FloatRange IdleSeconds{2.f, 7.f};
// In radians, 36 to 144 degrees. The sine stays above 0.58, so even at speed 5 a bird starts out
// rising by more than 2.9 a second.
constexpr FloatRange FlightAngle{0.62831855f, 2.5132742f};  // Upwards, to either side.
constexpr FloatRange FlightSpeed{5.f, 6.f};
constexpr float FlightSeconds = 5.f;
constexpr float FlightDrag = 0.99f;
constexpr float FlightWobble = 0.2f;

}  // namespace

void Bird::OnCreate() { _animator = Require::Component<Animator>(object()); }

void Bird::OnEnable() {
  _flying = false;
  StartTask(Idle());
}

Task Bird::Idle() {
  while (true) {
    co_yield Task::Seconds(IdleSeconds.Random());
    // The task outlives the take-off; without this check it would flip a bird in mid-flight.
    if (_flying) continue;
    setLocalScale({-localScale().x, 1.f, 1.f});
    if (_animator) _animator->SetTrigger(APPeck);
  }
}

void Bird::Fly() {
  _flying = true;
  if (_animator) {
    _animator->SetBool(APFlying, true);
    const float angle = FlightAngle.Random();
    const float speed = FlightSpeed.Random();
    _flightSpeed = {std::cos(angle) * speed, std::sin(angle) * speed};
    setLocalScale({_flightSpeed.x >= 0.f ? 1.f : -1.f, 1.f, 1.f});
  }
  // Gone from this peer only; the other one has birds of its own.
  Pool::Despawn(object(), FlightSeconds);
}

void Bird::OnUpdate() {
  if (!_flying) return;
  const float frame = Time::deltaTime();
  setPosition(position() + Vector3(_flightSpeed.x * frame, _flightSpeed.y * frame, 0.f));
  const float wobbleX = Random::Range(-FlightWobble, FlightWobble);
  const float wobbleY = Random::Range(-FlightWobble, FlightWobble);
  _flightSpeed = _flightSpeed * FlightDrag + Vector2(wobbleX, wobbleY);
}
