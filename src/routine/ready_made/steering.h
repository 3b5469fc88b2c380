#pragma once

#include "engine/engine.h"
#include "routine/handles.h"

/// A rigid body in three dimensions, as far as steering needs one. Forces and torques last for one physics step.
class ISteerableBody {
 public:
  virtual ~ISteerableBody() = default;

  virtual Vector3 WorldDirection(Vector3 local) const = 0;
  virtual Vector3 WorldPoint(Vector3 local) const = 0;
  virtual Vector3 velocity() const = 0;
  virtual Vector3 angularVelocity() const = 0;
  virtual void AddForce(Vector3 force) = 0;
  virtual void AddTorque(Vector3 torque) = 0;
};

/// Turns a body towards an orientation with a damped spring, for as long as its routine runs.
class SkeinOrientRigidbody {
 public:
  Routine::Steps Run();

  float strengthPerRadian = 0.f;
  float dampening = 0.f;
  Ref<ISteerableBody> rigidbody;
  Vector3 targWorldFwd;
  Vector3 targWorldUp;
  Vector3 localFwd;  ///< Of unit length.
  Vector3 localUp;

 private:
  void Align(Vector3 local, Vector3 target) const;
};

/// Pulls a body towards a position with a damped spring, for as long as its routine runs.
class SkeinPositionRigidbody {
 public:
  Routine::Steps Run();

  float strengthPerDist = 0.f;
  float dampeningPerSpeed = 0.f;
  float maxForce = 0.f;
  Ref<ISteerableBody> rigidbody;
  Vector3 targWorldPos;
  Vector3 localOrigin;

 private:
  void AddLimitedForce(Vector3 force) const;
};
