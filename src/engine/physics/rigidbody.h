#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/fields/reflect.h"
#include "engine/scene/scene_object.h"

class b2Body;
class Collider;

/// Hands an object's position and rotation to the simulation; the colliders on and under the object are its shape.
///
/// Everything here is plain state that the next physics step picks up, so it may be changed at any time. Moving the
/// object itself teleports the body. A body loses its motion when its object is deactivated.
class Rigidbody : public Component {
 public:
  float mass = 1.f;
  float gravityScale = 1.f;  ///< Negative falls upwards.
  float drag = 0.f;
  float angularDrag = 0.05f;
  bool freezeRotation = false;
  bool freezePositionY = false;  ///< Neither gravity, forces nor what it meets move it up or down.
  bool interpolate = false;      ///< Stands between its last two steps, so that it moves evenly at any frame rate.

  Vector2 velocity() const { return _velocity; }
  void setVelocity(Vector2 velocity) { _velocity = velocity; }
  /// In degrees a second, counter-clockwise.
  float angularVelocity() const { return _angularVelocity; }
  void setAngularVelocity(float degreesPerSecond) { _angularVelocity = degreesPerSecond; }
  /// Zeroes both velocities.
  void Halt();

  /// A kinematic body keeps its velocity whatever it meets, and ignores gravity and forces.
  bool isKinematic() const { return _isKinematic; }
  void setKinematic(bool kinematic) { _isKinematic = kinematic; }

  /// A body that is not simulated stands still, and neither contacts nor queries find its colliders.
  bool simulated() const { return _simulated; }
  void setSimulated(bool simulated);

  /// Relative to the object. It follows from the colliders until it is set.
  Vector2 centerOfMass() const;
  void setCenterOfMass(Vector2 center);
  Vector2 worldCenterOfMass() const;

  /// Forces and torques act during the next step; impulses change the velocity as they are given.
  void AddForce(Vector2 force);
  void AddTorque(float torque);
  void AddImpulse(Vector2 impulse);
  void AddAngularImpulse(float impulse);

  /// Whether a solid collider of this body rested against an object with this tag in the last step.
  bool IsTouching(std::string_view tag) const;

  void OnEnable() override;
  void OnDisable() override;
  int activationOrder() const override { return deviceOrder; }

 private:
  REFLECTED;
  friend class Simulation;
  friend class Joint;

  bool _isKinematic = false;
  bool _simulated = true;
  std::optional<Vector2> _centerOfMass;

  Vector2 _velocity{0.f, 0.f};
  float _angularVelocity = 0.f;
  Vector2 _force{0.f, 0.f};
  float _torque = 0.f;
  float _angularImpulse = 0.f;

  // The simulation's side of the body.
  b2Body* _body = nullptr;
  int _slot = -1;
  bool _massIsStale = true;
  Vector2 _steppedPosition{0.f, 0.f};  ///< Where the last step left the object; anywhere else means it was moved.
  float _steppedRotation = 0.f;
  Vector2 _lastStride{0.f, 0.f};
  std::optional<Vector2> _shownPosition;  ///< Where interpolation has put the object for this frame.
  /// Where taking the interpolation back puts the object, which waits until the step shows whether it moves it on.
  std::optional<Vector3> _undoneLocalPosition;
  uint32_t _heldBackInStep = 0;  ///< A body below it was met first: its interpolation is taken back in order.
};
