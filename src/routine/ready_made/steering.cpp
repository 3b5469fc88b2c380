#include "routine/ready_made/steering.h"

#include "common/maths/vector_x.h"
#include "routine/routine.h"

ROUTINE(SkeinOrientRigidbody::Run);
Routine::Steps SkeinOrientRigidbody::Run() {
  co_yield Wait::For().FixedUpdates(1, {.allowPreMetNow = true});
  while (true) {
    if (rigidbody) {
      Align(localFwd, targWorldFwd);
      Align(localUp, targWorldUp);
      rigidbody->AddTorque(-dampening * rigidbody->angularVelocity());
    }
    co_yield Wait::ForFixedUpdate;
  }
}

void SkeinOrientRigidbody::Align(Vector3 local, Vector3 target) const {
  const Vector3 axis = glm::cross(Mathf::Normalized(target), rigidbody->WorldDirection(local));
  const float sine = glm::length(axis);
  if (sine > 0.f) rigidbody->AddTorque(axis / sine * (-strengthPerRadian * std::asin(std::min(sine, 1.f))));
}

ROUTINE(SkeinPositionRigidbody::Run);
Routine::Steps SkeinPositionRigidbody::Run() {
  co_yield Wait::For().FixedUpdates(1, {.allowPreMetNow = true});
  while (true) {
    if (rigidbody) {
      AddLimitedForce((targWorldPos - rigidbody->WorldPoint(localOrigin)) * strengthPerDist);
      AddLimitedForce(-dampeningPerSpeed * rigidbody->velocity());
    }
    co_yield Wait::ForFixedUpdate;
  }
}

void SkeinPositionRigidbody::AddLimitedForce(Vector3 force) const {
  rigidbody->AddForce(VectorX::ClampedToMagnitude(force, maxForce));
}
