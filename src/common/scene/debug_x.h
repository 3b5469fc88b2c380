#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "engine/engine.h"

/// Wire-frame shapes and log lines for finding faults. A shape draws each of its lines through the callback, or as
/// debug lines that last for `duration`.
namespace DebugX {

using DrawLine = FunctionRef<void(Vector3 posA, Vector3 posB, Color color)>;

/// A DrawLine that draws over the world for one frame.
void DebugDrawLine(Vector3 posA, Vector3 posB, Color color);

inline void DrawALine(Vector3 posA, Vector3 posB, Color color, DrawLine callback) { callback(posA, posB, color); }
inline void DrawRay(Vector3 pos, Vector3 dir, Color color, DrawLine callback) { callback(pos, pos + dir, color); }
/// The diagonals of a cube.
void DrawX(Vector3 centre, float size, Color color, DrawLine callback);
void DrawX(Vector3 centre, float size, Color color, float duration = 0.f);
void DrawBox(const glm::mat4& localToWorld, Vector3 center, Vector3 extents, Color color, DrawLine callback);
void DrawBox(Vector3 position, glm::quat rotation, Vector3 extents, Color color, float duration = 0.f);
void DrawFrustum(const glm::mat4& frustum, const glm::mat4& localToWorld, Color color, float duration = 0.f,
                 bool flipZ = false);
void DrawRectangle(Vector3 pos, Vector3 up, Vector3 right, Color color, DrawLine callback);
void DrawCircle(Vector3 pos, Vector3 rotationUp, Vector3 rotationRight, float radius, Color color, DrawLine callback);
void DrawSemiCircle(Vector3 pos, Vector3 rotationUp, Vector3 rotationRight, float radius, Color color,
                    DrawLine callback);
void DrawCone(Vector3 pos, Vector3 dir, float height, float halfAngleInDegrees, Color color, DrawLine callback);
/// Only the lines along its length.
void DrawCylinder(Vector3 pos, Vector3 up, Vector3 right, Vector3 forward, float radius, float length, Color color,
                  DrawLine callback);
inline constexpr auto DrawCapsule = DrawCylinder;
/// The sizes are a width and a length.
void DrawArrow(Vector3 pos, Vector3 right, Vector3 forward, Vector2 baseSize, Vector2 tipSize, Color color,
               DrawLine callback);
/// In red, green and blue.
void DrawOrthoNormal(Vector3 pos, Vector3 right, Vector3 up, Vector3 forward, DrawLine callback);

Vector3 GetLocalPointOnCircle(Vector3 rotationRight, Vector3 rotationUp, float radius, int resolution, int index);

// A text is logged only the first time that any of these is given it.
void LogOnce(std::string logMessage, Ref<Object> context = nullptr);
void LogWarningOnce(std::string logMessage, Ref<Object> context = nullptr);
void LogErrorOnce(std::string logMessage, Ref<Object> context = nullptr);

}  // namespace DebugX
