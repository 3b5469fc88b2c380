#pragma once

#include "engine/engine.h"

class Rigidbody;

/// Pulls the bodies inside its trigger to its centre, and turns them to one angle.
class ForceField : public Component {
 public:
  enum class ForceDirection { Center };

  /// One entry for each collider that has entered.
  const std::vector<Ref<Rigidbody>>& GetAffectedBodies() const { return affectedBodies; }

  void OnCreate() override;
  void OnFixedUpdate() override;
  void OnTriggerEnter(Ref<Collider> other) override;
  void OnTriggerExit(Ref<Collider> other) override;

  ForceDirection forceDirection = ForceDirection::Center;
  Ref<Collider> fieldCollider;
  std::string affectsTag;      ///< Empty affects all.
  Curve velocityOverDistance;  ///< From 0 at the centre to 1 at the rim.

  float rotateTo = 0.f;
  float rotateToAngVelocity = 0.f;  ///< Degrees a second; 0 does not turn.
  Curve angVelocityOverAngle;       ///< A factor, by the share of a half turn that is left.

 private:
  void Pull(Rigidbody& body) const;
  void Turn(Rigidbody& body) const;

  std::vector<Ref<Rigidbody>> affectedBodies;
};
