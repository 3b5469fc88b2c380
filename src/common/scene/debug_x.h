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
/// Debug lines always show over the world, so `depthTest` changes nothing here.
void DrawX(Vector3 centre, float size, Color color, float duration = 0.f, bool depthTest = true);
void DrawBox(const glm::mat4& localToWorld, Vector3 center, Vector3 extents, Color color, DrawLine callback);
void DrawBox(Vector3 position, glm::quat rotation, Vector3 extents, Color color, float duration = 0.f,
             bool depthTest = true);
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
void DrawCapsule(Vector3 pos, Vector3 up, Vector3 right, Vector3 forward, float radius, float length, Color color,
                 DrawLine callback);
/// The sizes are a width and a length.
void DrawArrow(Vector3 pos, Vector3 right, Vector3 forward, Vector2 baseSize, Vector2 tipSize, Color color,
               DrawLine callback);
/// In red, green and blue. The lines last as long as the callback keeps them: `duration` is not used.
void DrawOrthoNormal(Vector3 pos, Vector3 right, Vector3 up, Vector3 forward, DrawLine callback, float duration = 0.f);

// Forms that draw nothing: without a line to draw through, or with a shape that has no outline here.
inline void DrawALine(Vector3, Vector3, Color) {}
inline void DrawRay(Vector3, Vector3, Color) {}
inline void DrawCone(Vector3, Vector3, float, float, Color) {}
inline void DrawCylinder(Vector3, Vector3, Vector3, Vector3, float, float, Color) {}
inline void DrawCapsule(Vector3, Vector3, Vector3, Vector3, float, float, Color) {}
inline void DrawArrow(Vector3, Vector3, Vector3, Vector2, Vector2, Color) {}
inline void DrawRectangle(Vector3, Vector3, Vector3, Color) {}
inline void DrawSemiCircle(Vector3, Vector3, Vector3, float, Color) {}
inline void DrawCircle(Vector3, Vector3, Vector3, float, Color) {}
void DrawCircle(Vector3 pos, Vector3 normal, float radius, Color color, DrawLine callback);
void DrawCircle(Vector3 pos, Vector3 normal, float radius, Color color);
void DrawCylinder(Vector3 pos, Vector3 forward, float radius, float length, Color color, DrawLine callback);
void DrawCylinder(Vector3 pos, Vector3 forward, float radius, float length, Color color);
void DrawCapsule(Vector3 pos, Vector3 forward, float radius, float length, Color color, DrawLine callback);
void DrawCapsule(Vector3 pos, Vector3 forward, float radius, float length, Color color);
void DrawSphere(Vector3 pos, glm::quat rotationUp, float radius, Color color, DrawLine callback);
void DrawHemiSphere(Vector3 pos, Vector3 up, Vector3 right, float radius, Color color, DrawLine callback);
void DrawHemiSphere(Vector3 pos, Vector3 up, Vector3 right, float radius, Color color);
inline void DrawOrthoNormal(Vector3, glm::quat, DrawLine) {}
inline void DrawOrthoNormal(Vector3, Vector3, Vector3, Vector3) {}
inline void DrawMatrix(const glm::mat4&) {}

Vector3 GetLocalPointOnCircle(Vector3 rotationRight, Vector3 rotationUp, float radius, int resolution, int index);

// Straight to the log.
void Log(const std::string& logMessage, Ref<Object> context = nullptr);
void LogWarning(const std::string& logMessage, Ref<Object> context = nullptr);
void LogError(const std::string& logMessage, Ref<Object> context = nullptr);
void LogException(const std::exception& exception, Ref<Object> context = nullptr);
template <class... Args>
void LogFormat(std::string_view logMessage, const Args&... args) {
  ::Log::Info(logMessage, args...);
}

// A text is logged only the first time that any of these is given it.
void LogOnce(std::string logMessage, Ref<Object> context = nullptr);
void LogWarningOnce(std::string logMessage, Ref<Object> context = nullptr);
void LogErrorOnce(std::string logMessage, Ref<Object> context = nullptr);

// Whether failed assertions raise errors. Nothing in the game asserts through it; the scopes below keep it.

bool ThrowingAsserts();
inline void CS_Assert(bool) {}

/// Sets the assertion mode while it lives, and gives back the one that it found.
class DisposableThrowAsserts {
 public:
  explicit DisposableThrowAsserts(bool throw_);
  DisposableThrowAsserts(const DisposableThrowAsserts&) = delete;
  ~DisposableThrowAsserts();

  bool prev = false;

 private:
  friend DisposableThrowAsserts ThrowAsserts(bool throw_);
  DisposableThrowAsserts() = default;
};

/// A scope that leaves the mode alone until it ends, and then turns it off.
DisposableThrowAsserts ThrowAsserts(bool throw_ = true);

}  // namespace DebugX
