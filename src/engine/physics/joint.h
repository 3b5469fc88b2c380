#pragma once

#include "engine/physics/rigidbody.h"

class b2Joint;
class b2World;

/// Ties the Rigidbody on its object to something else, for as long as it is enabled and both are simulated.
class Joint : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  int activationOrder() const override { return deviceOrder; }

 protected:
  static b2Body* BodyOf(Ref<Rigidbody> rigidbody) { return rigidbody ? rigidbody->_body : nullptr; }

  /// Returns nothing while it cannot be made; it is tried again at every step. `fixedBody` never moves.
  virtual b2Joint* Connect(b2World& world, b2Body& body, b2Body& fixedBody) = 0;
  virtual void BeforeStep(b2Joint&) {}

 private:
  friend class Simulation;

  b2Joint* _joint = nullptr;
};

/// Drags a point of the body towards a point in the world, on a spring.
class TargetJoint : public Joint {
 public:
  Vector2 anchor{0.f, 0.f};  ///< Relative to the object; read when the joint is enabled.
  Vector2 target{0.f, 0.f};
  float maxForce = 1000.f;
  float frequency = 5.f;
  float dampingRatio = 1.f;

 private:
  b2Joint* Connect(b2World& world, b2Body& body, b2Body& fixedBody) override;
  void BeforeStep(b2Joint& joint) override;
};

/// Carries the body on a wheel, which spins freely where it stands and is sprung up and down.
class WheelJoint : public Joint {
 public:
  Ref<Rigidbody> wheel;
  float frequency = 8.f;
  float dampingRatio = 0.7f;

 private:
  b2Joint* Connect(b2World& world, b2Body& body, b2Body& fixedBody) override;
};
