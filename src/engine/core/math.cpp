/*
 * Implements the stepping, damping, angle and noise arithmetic of the header. The templates in the
 * unnamed namespace hold the algorithms that float and vector overloads share, and the public
 * functions mostly pick the value type. Nothing here keeps state: the velocity of a damped motion
 * belongs to the caller, who passes the same variable in again with each step.
 */
#include "engine/core/math.h"

#include <glm/gtc/noise.hpp>

namespace Mathf {
namespace {

constexpr float shortestDirection = 0.00001f;

template <class Value>
Value StepTowards(Value current, Value target, float maxDistance) {
  const Value way = target - current;
  const float distance = glm::length(way);
  // The zero test matters when maxDistance is negative, which moves away from the target: without
  // it, equal points would divide zero by zero.
  return distance <= maxDistance || distance == 0.f ? target : current + way / distance * maxDistance;
}

template <class Value>
Value Shortened(Value value, float maxLength) {
  const float length = glm::length(value);
  return length > maxLength ? value / length * maxLength : value;
}

template <class Value>
Value Damp(Value current, Value target, Value& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  // Keeps the division below finite when smoothTime is zero or negative.
  smoothTime = std::max(smoothTime, 0.0001f);
  const float stiffness = 2.f / smoothTime;
  const float x = stiffness * deltaTime;
  const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);  // close to exp(-x)
  // Capping the offset is what limits the speed: with maxSpeed 10 and smoothTime 0.5, the spring
  // never feels more than 5 units of distance.
  const Value offset = Shortened(current - target, maxSpeed * smoothTime);
  const Value push = (velocity + stiffness * offset) * deltaTime;
  velocity = (velocity - stiffness * push) * decay;
  const Value next = current - offset + (offset + push) * decay;
  // The dot product turns positive once the step has passed the target. From 0 towards 10, a next
  // of 11 gives 10 * 1, so the motion ends exactly on 10 with its velocity cleared.
  if (glm::dot(target - current, next - target) <= 0.f) return next;
  velocity = Value(0.f);
  return target;
}

template <class Vector>
Vector Direction(Vector vector) {
  const float length = glm::length(vector);
  return length > shortestDirection ? vector / length : Vector(0.f);
}

}  // namespace

float DeltaAngle(float from, float to) {
  // From 350 to 10 the difference of -340 wraps to 20; from 10 to 350 it is 340, which becomes
  // -20. A half turn comes out as 180, never -180.
  const float turn = Repeat(to - from, 360.f);
  return turn > 180.f ? turn - 360.f : turn;
}

bool Approximately(float a, float b) {
  const float tolerance = 0.000001f * std::max(std::abs(a), std::abs(b));
  // The comparison is strict, so the tiny lower bound is needed for two zeros to count as equal.
  return std::abs(b - a) < std::max(tolerance, std::numeric_limits<float>::min());
}

float MoveTowards(float current, float target, float maxDelta) {
  return std::abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
  return StepTowards(current, target, maxDistance);
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
  return StepTowards(current, target, maxDistance);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  return Damp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
  return Damp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vector2 Normalized(Vector2 vector) { return Direction(vector); }
Vector3 Normalized(Vector3 vector) { return Direction(vector); }
Vector2 ClampMagnitude(Vector2 vector, float maxLength) { return Shortened(vector, maxLength); }

Vector2 Rotate(Vector2 vector, float degrees) {
  if (degrees == 0.f) return vector;
  const float cosine = std::cos(degrees * Deg2Rad);
  const float sine = std::sin(degrees * Deg2Rad);
  return {vector.x * cosine - vector.y * sine, vector.x * sine + vector.y * cosine};
}

// The noise of glm lies around -1..1, so it is halved and shifted.
float PerlinNoise(float x, float y) { return 0.5f + 0.5f * glm::perlin(Vector2(x, y)); }

}  // namespace Mathf
