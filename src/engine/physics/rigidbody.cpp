#include "engine/physics/rigidbody.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>

#include "engine/engine.h"
#include "engine/physics/box2d_convert.h"
#include "engine/physics/simulation.h"

REFLECT(Rigidbody, Component) {
  FIELD(mass);
  FIELD(gravityScale);
  FIELD(drag);
  FIELD(angularDrag);
  FIELD(freezeRotation);
  FIELD(freezePositionY);
  FIELD(interpolate);
  PROPERTY(isKinematic);
  PROPERTY(simulated);
}

void Rigidbody::OnEnable() {
  if (_simulated) Simulation::Inst().Add(*this);
}

void Rigidbody::OnDisable() {
  Simulation::Inst().Remove(*this);
  Halt();
  _force = {0.f, 0.f};
  _torque = 0.f;
  _angularImpulse = 0.f;
}

void Rigidbody::Halt() {
  _velocity = {0.f, 0.f};
  _angularVelocity = 0.f;
}

void Rigidbody::setSimulated(bool simulated) {
  if (simulated == _simulated) return;
  _simulated = simulated;
  if (!isActiveAndEnabled()) return;
  if (simulated) {
    Simulation::Inst().Add(*this);
  } else {
    Simulation::Inst().Remove(*this);
  }
}

Vector2 Rigidbody::centerOfMass() const {
  if (_centerOfMass) return *_centerOfMass;
  return _body ? FromBox2D(_body->GetLocalCenter()) : Vector2(0.f, 0.f);
}

void Rigidbody::setCenterOfMass(Vector2 center) {
  _centerOfMass = center;
  _massIsStale = true;
}

Vector2 Rigidbody::worldCenterOfMass() const {
  const b2Rot turn(Mathf::Deg2Rad * object()->rotation());
  return Vector2(object()->position()) + FromBox2D(b2Mul(turn, ToBox2D(centerOfMass())));
}

void Rigidbody::AddForce(Vector2 force) {
  if (!_isKinematic && _simulated) _force += force;
}

void Rigidbody::AddTorque(float torque) {
  if (!_isKinematic && _simulated) _torque += torque;
}

void Rigidbody::AddImpulse(Vector2 impulse) {
  if (!_isKinematic && _simulated) _velocity += impulse / mass;
}

void Rigidbody::AddAngularImpulse(float impulse) {
  if (!_isKinematic && _simulated) _angularImpulse += impulse;
}

bool Rigidbody::IsTouching(std::string_view tag) const {
  if (!_body) return false;
  for (b2ContactEdge* edge = _body->GetContactList(); edge; edge = edge->next) {
    b2Contact& contact = *edge->contact;
    if (!contact.IsTouching()) continue;
    b2Fixture* other = contact.GetFixtureA()->GetBody() == _body ? contact.GetFixtureB() : contact.GetFixtureA();
    if (Simulation::ColliderOf(*other).CompareTag(tag)) return true;
  }
  return false;
}
