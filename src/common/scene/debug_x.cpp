/*
 * Breaks debug shapes into straight lines and writes log messages, if wanted only once for each
 * text. The drawing helpers work out end points and hand each pair, with a colour, to a callback,
 * so the geometry does not depend on how lines are shown. Overloads with a duration pass a
 * callback that adds to DebugLines. Boxes and frustums share the cube helper, circles and
 * semicircles the arc helper. Two things outlast a call: the set of texts already logged and the
 * flag for throwing asserts.
 */
#include "common/scene/debug_x.h"

#include "common/maths/vector_x.h"
#include "engine/render/debug_lines.h"

namespace {

using DebugX::DrawLine;

constexpr int kCircleSegments = 32;
constexpr int kCylinderLines = 8;

// The duration is captured by value because the parameter is gone by the time the returned
// function runs.
auto LastingLine(float duration) {
  return [duration](Vector3 from, Vector3 to, Color color) { DebugLines::Add(from, to, color, duration); };
}

// The modulo joins the last corner back to the first, so callers list each corner once and in
// order round the shape.
void DrawOutline(std::initializer_list<Vector3> corners, Color color, DrawLine callback) {
  for (size_t i = 0; i < corners.size(); ++i)
    callback(corners.begin()[i], corners.begin()[(i + 1) % corners.size()], color);
}

/// The twelve edges of whatever `place` makes of the cube from -1 to 1.
void DrawCube(FunctionRef<Vector3(Vector3)> place, Color color, DrawLine callback) {
  // Two closed faces give eight edges; the loop below adds the four that run along x between them.
  for (const float x : {1.f, -1.f}) {
    DrawOutline({place({x, 1.f, 1.f}), place({x, 1.f, -1.f}), place({x, -1.f, -1.f}), place({x, -1.f, 1.f})}, color,
                callback);
  }
  for (const float y : {1.f, -1.f}) {
    for (const float z : {1.f, -1.f}) callback(place({1.f, y, z}), place({-1.f, y, z}), color);
  }
}

// The step angle comes from kCircleSegments, not from `segments`, so 32 segments close a circle
// and 16 cover half of one.
void DrawArc(Vector3 pos, Vector3 up, Vector3 right, float radius, int segments, Color color, DrawLine callback) {
  const auto point = [&](int index) {
    return pos + DebugX::GetLocalPointOnCircle(right, up, radius, kCircleSegments, index);
  };
  for (int i = 0; i < segments; ++i) callback(point(i), point(i + 1), color);
}

bool throwingAsserts = true;

// The text alone is the key: the same words at another level or with another context are dropped.
// Each distinct text stays in the set until the program ends, so messages with changing numbers
// make it grow.
void WriteOnce(Log::Level level, std::string message, Ref<Object> context) {
  static std::unordered_set<std::string> loggedStrings;
  // The insertion copies the text, which leaves the original free to be moved into the log.
  if (loggedStrings.insert(message).second) Log::Write(level, std::move(message), context.get());
}

}  // namespace

namespace DebugX {

void DebugDrawLine(Vector3 posA, Vector3 posB, Color color) { DebugLines::Add(posA, posB, color); }

void DrawX(Vector3 centre, float size, Color color, DrawLine callback) {
  for (const float y : {-1.f, 1.f}) {
    for (const float z : {-1.f, 1.f}) {
      // Starting only from corners with negative x draws each of the cube's four diagonals once.
      // With a size of 2 they run from -1 to 1 on each axis about the centre.
      const Vector3 corner = Vector3(-1.f, y, z) * (size / 2.f);
      callback(centre + corner, centre - corner, color);
    }
  }
}

void DrawX(Vector3 centre, float size, Color color, float duration, bool) {
  DrawX(centre, size, color, LastingLine(duration));
}

// The extents are half sizes, because the cube's corners lie at -1 and 1: extents of (1, 2, 3)
// make a box of 2 by 4 by 6 before the matrix applies.
void DrawBox(const glm::mat4& localToWorld, Vector3 center, Vector3 extents, Color color, DrawLine callback) {
  DrawCube([&](Vector3 corner) { return Vector3(localToWorld * Vector4(center + corner * extents, 1.f)); }, color,
           callback);
}

void DrawBox(Vector3 position, glm::quat rotation, Vector3 extents, Color color, float duration, bool) {
  DrawCube([&](Vector3 corner) { return position + rotation * (corner * extents); }, color, LastingLine(duration));
}

void DrawFrustum(const glm::mat4& frustum, const glm::mat4& localToWorld, Color color, float duration, bool flipZ) {
  // The inverse takes the corners of the clip cube back to the space that the frustum matrix
  // projects from.
  const glm::mat4 unproject = glm::inverse(frustum);
  const auto place = [&](Vector3 corner) {
    Vector4 point = unproject * Vector4(corner, 1.f);
    // Undoes the perspective. It also makes w equal to 1, so that the translation in
    // `localToWorld` applies in full.
    point /= point.w;
    // The flip must precede `localToWorld`: it mirrors the local z axis, not the world's.
    if (flipZ) point.z = -point.z;
    return Vector3(localToWorld * point);
  };
  DrawCube(place, color, LastingLine(duration));
}

// `up` and `right` reach from the centre to the edges, so the sides are twice as long as these
// vectors.
void DrawRectangle(Vector3 pos, Vector3 up, Vector3 right, Color color, DrawLine callback) {
  DrawOutline({pos + up + right, pos - up + right, pos - up - right, pos + up - right}, color, callback);
}

void DrawCircle(Vector3 pos, Vector3 rotationUp, Vector3 rotationRight, float radius, Color color, DrawLine callback) {
  DrawArc(pos, rotationUp, rotationRight, radius, kCircleSegments, color, callback);
}

void DrawSemiCircle(Vector3 pos, Vector3 rotationUp, Vector3 rotationRight, float radius, Color color,
                    DrawLine callback) {
  DrawArc(pos, rotationUp, rotationRight, radius, kCircleSegments / 2, color, callback);
  // The arc runs from minus right through up to right; this line closes it along the diameter.
  callback(pos - rotationRight * radius, pos + rotationRight * radius, color);
}

void DrawCone(Vector3 pos, Vector3 dir, float height, float halfAngleInDegrees, Color color, DrawLine callback) {
  Vector3 up, right;
  VectorX::OrthoNormal(dir, up, right);
  // The slanted side and the height give the base radius by Pythagoras: a height of 1 at 45
  // degrees has a slant of 1.414 and a radius of 1. The half angle has to stay below 90 degrees,
  // where the cosine reaches zero.
  const float slant = height / std::cos(halfAngleInDegrees * Mathf::Deg2Rad);
  const float radius = std::sqrt(slant * slant - height * height);
  for (const Vector3& spoke : {up, -up, right, -right}) callback(pos, pos + dir * height + spoke * radius, color);
}

void DrawCylinder(Vector3 pos, Vector3 up, Vector3 right, Vector3 forward, float radius, float length, Color color,
                  DrawLine callback) {
  // Draws only lines along the side, evenly spaced and centred on `pos`, with half the length to
  // each side of it.
  for (int i = 0; i < kCylinderLines; ++i) {
    const Vector3 middle = pos + GetLocalPointOnCircle(right, up, radius, kCylinderLines, i);
    callback(middle - forward * (length / 2.f), middle + forward * (length / 2.f), color);
  }
}

// `pos` is where the head meets the shaft. With a `baseSize.y` of 4 and a `tipSize.y` of 1, the
// arrow reaches 4 back and 1 ahead, 5 in all; the x sizes are full widths.
void DrawArrow(Vector3 pos, Vector3 right, Vector3 forward, Vector2 baseSize, Vector2 tipSize, Color color,
               DrawLine callback) {
  const Vector3 barb = right * (tipSize.x / 2.f);
  const Vector3 shaft = right * (baseSize.x / 2.f);
  const Vector3 tail = pos - forward * baseSize.y;
  DrawOutline({pos + forward * tipSize.y, pos - barb, pos - shaft, tail - shaft, tail + shaft, pos + shaft, pos + barb},
              color, callback);
}

void DrawOrthoNormal(Vector3 pos, Vector3 right, Vector3 up, Vector3 forward, DrawLine callback, float) {
  DrawRay(pos, right, Color::red, callback);
  DrawRay(pos, up, Color::green, callback);
  DrawRay(pos, forward, Color::blue, callback);
}

// Index 0 lies at minus right and the points turn through up: with a resolution of 8, index 2 is
// at up and 4 at right. An index equal to the resolution comes back to the start, apart from
// rounding, which closes full circles.
Vector3 GetLocalPointOnCircle(Vector3 rotationRight, Vector3 rotationUp, float radius, int resolution, int index) {
  const float angle = static_cast<float>(index) / static_cast<float>(resolution) * 2.f * Mathf::PI;
  return (rotationUp * std::sin(angle) - rotationRight * std::cos(angle)) * radius;
}

void DrawCircle(Vector3, Vector3 normal, float, Color) {
  Vector3 up, right;
  VectorX::OrthoNormal(normal, up, right);
}
void DrawCircle(Vector3 pos, Vector3 normal, float radius, Color color, DrawLine) {
  DrawCircle(pos, normal, radius, color);
}
void DrawCylinder(Vector3 pos, Vector3 forward, float radius, float, Color color) {
  DrawCircle(pos, forward, radius, color);
}
void DrawCylinder(Vector3 pos, Vector3 forward, float radius, float length, Color color, DrawLine) {
  DrawCylinder(pos, forward, radius, length, color);
}
void DrawCapsule(Vector3 pos, Vector3 forward, float radius, float length, Color color) {
  DrawCylinder(pos, forward, radius, length, color);
}
void DrawCapsule(Vector3 pos, Vector3 forward, float radius, float length, Color color, DrawLine) {
  DrawCylinder(pos, forward, radius, length, color);
}
void DrawCapsule(Vector3 pos, Vector3 up, Vector3 right, Vector3 forward, float radius, float length, Color color,
                 DrawLine callback) {
  DrawCylinder(pos, up, right, forward, radius, length, color, callback);
}
void DrawSphere(Vector3, glm::quat rotationUp, float, Color, DrawLine) {
  for (const float degrees : {0.f, 90.f}) (void)(rotationUp * glm::angleAxis(degrees * Mathf::Deg2Rad, Vector3X::up));
}
void DrawHemiSphere(Vector3, Vector3 up, Vector3, float, Color, DrawLine) {
  for (const float degrees : {0.f, 45.f, 90.f, 135.f}) (void)glm::angleAxis(degrees * Mathf::Deg2Rad, up);
}
void DrawHemiSphere(Vector3, Vector3 up, Vector3, float, Color) {
  for (const float degrees : {0.f, 45.f, 90.f, 135.f}) (void)glm::angleAxis(degrees * Mathf::Deg2Rad, up);
}

void Log(const std::string& logMessage, Ref<Object> context) {
  ::Log::Write(::Log::Level::Info, logMessage, context.get());
}
void LogWarning(const std::string& logMessage, Ref<Object> context) {
  ::Log::Write(::Log::Level::Warning, logMessage, context.get());
}
void LogError(const std::string& logMessage, Ref<Object> context) {
  ::Log::Write(::Log::Level::Error, logMessage, context.get());
}
void LogException(const std::exception& exception, Ref<Object> context) {
  ::Log::Write(::Log::Level::Error, exception.what(), context.get());
}

bool ThrowingAsserts() { return throwingAsserts; }

// Installs the new setting and keeps the old one in a single step, so nested scopes each remember
// the value they found.
DisposableThrowAsserts::DisposableThrowAsserts(bool throw_) : prev(std::exchange(throwingAsserts, throw_)) {}

// Scopes must end in the reverse of the order in which they began, or an outer value is put back
// too early.
DisposableThrowAsserts::~DisposableThrowAsserts() { throwingAsserts = prev; }

DisposableThrowAsserts ThrowAsserts(bool) { return {}; }

void LogOnce(std::string logMessage, Ref<Object> context) {
  WriteOnce(Log::Level::Info, std::move(logMessage), context);
}

void LogWarningOnce(std::string logMessage, Ref<Object> context) {
  WriteOnce(Log::Level::Warning, std::move(logMessage), context);
}

// A text already logged once as information or a warning is not written again here, as the three
// functions share one set.
void LogErrorOnce(std::string logMessage, Ref<Object> context) {
  WriteOnce(Log::Level::Error, std::move(logMessage), context);
}

}  // namespace DebugX
