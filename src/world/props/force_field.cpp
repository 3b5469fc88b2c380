/*
 * Drives bodies inside a trigger towards its centre, on the side that has world authority. The
 * enter and exit callbacks maintain affectedBodies and switch the component on and off with it,
 * and each fixed update pulls every listed body and, if asked, turns it.
 */
#include "world/props/force_field.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "net/network_big_boss.h"

ENUM_NAMES(ForceField::ForceDirection, Center);

REFLECT(ForceField, Component) {
  FIELD(forceDirection);
  FIELD(fieldCollider);
  FIELD(affectsTag);
  FIELD(velocityOverDistance);
  FIELD(rotateTo);
  FIELD(rotateToAngVelocity);
  FIELD(angVelocityOverAngle);
}

namespace {

constexpr float AlignedDegrees = 0.5f;

}  // namespace

void ForceField::OnCreate() {
  if (NetworkBigBoss::HasWorldAuth()) return;
  setEnabled(false);
  fieldCollider->setEnabled(false);
}

void ForceField::OnTriggerEnter(Ref<Collider> other) {
  const Ref<Rigidbody> body = other->attachedRigidbody();
  if (!body || !(affectsTag.empty() || other->CompareTag(affectsTag))) return;
  affectedBodies.push_back(body);
  setEnabled(true);
}

void ForceField::OnTriggerExit(Ref<Collider> other) {
  if (const Ref<Rigidbody> body = other ? other->attachedRigidbody() : nullptr) {
    // Erases a single entry, so a body with two colliders inside stays listed until both have
    // left.
    const auto entry = std::ranges::find(affectedBodies, body);
    if (entry != affectedBodies.end()) affectedBodies.erase(entry);
  }
  if (affectedBodies.empty()) setEnabled(false);
}

void ForceField::OnFixedUpdate() {
  // Bodies destroyed while inside leave null references, which must go before the loop
  // dereferences them.
  std::erase(affectedBodies, nullptr);
  for (const Ref<Rigidbody>& body : affectedBodies) {
    Pull(*body);
    if (rotateToAngVelocity != 0.f) Turn(*body);
  }
}

void ForceField::Pull(Rigidbody& body) const {
  const float step = Time::fixedDeltaTime();
  const Vector2 toCentre = position() - body.position();
  const float distance = glm::length(toCentre);
  // In a circle 4 wide, a body 1 from the centre gets 0.5; any other shape uses the curve's rim
  // value throughout.
  const float outwards =
      fieldCollider.Is<CircleCollider>() ? Mathf::Clamp01(distance / (fieldCollider->bounds().width / 2.f)) : 1.f;
  // The cap stops a body from overshooting the centre: 0.1 away with a 0.02 s step, it gets at
  // most 5 units a second.
  const float speed = std::min(velocityOverDistance.Evaluate(outwards), distance / step);
  body.AddForce(body.mass * (Mathf::Normalized(toCentre) * speed - body.velocity()) / step -
                body.gravityScale * Physics::gravity());
}

void ForceField::Turn(Rigidbody& body) const {
  const float left = Mathf::DeltaAngle(body.rotation(), rotateTo);
  if (std::abs(left) < AlignedDegrees) return body.setAngularVelocity(0.f);
  const float turn =
      rotateToAngVelocity * angVelocityOverAngle.Evaluate(std::abs(left) / 180.f) * Time::fixedDeltaTime();
  // MoveTowards keeps the sign of the remaining angle and cannot pass it, so the last step ends on
  // rotateTo.
  body.setRotation(body.rotation() + Mathf::MoveTowards(0.f, left, turn));
}
