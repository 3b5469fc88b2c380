#include "engine/physics/joint.h"

#include <box2d/b2_body.h>
#include <box2d/b2_mouse_joint.h>
#include <box2d/b2_wheel_joint.h>

#include "engine/engine.h"
#include "engine/physics/box2d_convert.h"
#include "engine/physics/simulation.h"

REFLECT(Joint, Component) {}

REFLECT(TargetJoint, Joint) {
  FIELD(anchor);
  FIELD(target);
  FIELD(maxForce);
  FIELD(frequency);
  FIELD(dampingRatio);
}

REFLECT(WheelJoint, Joint) {
  FIELD(wheel);
  FIELD(frequency);
  FIELD(dampingRatio);
}

void Joint::OnEnable() { Simulation::Inst().Add(*this); }
void Joint::OnDisable() { Simulation::Inst().Remove(*this); }

b2Joint* TargetJoint::Connect(b2World& world, b2Body& body, b2Body& fixedBody) {
  if (body.GetType() != b2_dynamicBody) return nullptr;
  b2MouseJointDef definition;
  definition.bodyA = &fixedBody;
  definition.bodyB = &body;
  definition.target = body.GetWorldPoint(ToBox2D(anchor));  // Box2D takes hold wherever the first target is.
  definition.maxForce = maxForce;
  b2LinearStiffness(definition.stiffness, definition.damping, frequency, dampingRatio, &fixedBody, &body);
  return world.CreateJoint(&definition);
}

void TargetJoint::BeforeStep(b2Joint& joint) { static_cast<b2MouseJoint&>(joint).SetTarget(ToBox2D(target)); }

b2Joint* WheelJoint::Connect(b2World& world, b2Body& body, b2Body&) {
  b2Body* wheelBody = BodyOf(wheel);
  if (!wheelBody) return nullptr;
  b2WheelJointDef definition;
  definition.Initialize(&body, wheelBody, wheelBody->GetPosition(), body.GetWorldVector({0.f, 1.f}));
  b2LinearStiffness(definition.stiffness, definition.damping, frequency, dampingRatio, &body, wheelBody);
  return world.CreateJoint(&definition);
}
