/*
 * Tracks the enabled cameras and converts between screen pixels and world units, scaling by the
 * half size around the object's position.
 */
#include "engine/render/camera.h"

#include "engine/render/texture.h"
#include "engine/render/window.h"

REFLECT(Camera, Component) {
  FIELD(orthographicSize);
  FIELD(cullingMask);
  FIELD(backgroundColor);
  FIELD(depth);
}

namespace {

std::vector<Ref<Camera>> enabledCameras;

}  // namespace

std::vector<Ref<Camera>> Camera::all() {
  auto cameras = enabledCameras;
  // Cameras of equal depth keep the order they were enabled in.
  std::ranges::stable_sort(cameras, {}, [](const Ref<Camera>& camera) { return camera->depth; });
  return cameras;
}

void Camera::OnEnable() { enabledCameras.push_back(this); }

void Camera::OnDisable() { std::erase(enabledCameras, this); }

Vector2 Camera::pixelSize() const {
  if (targetTexture) return {targetTexture->width(), targetTexture->height()};
  return {Screen::width(), Screen::height()};
}

Rect Camera::view() const {
  // A negative orthographicSize makes both halves negative, which would swap the minimum and
  // maximum.
  const Vector2 reach = glm::abs(halfSize());
  return Rect::MinMax(Vector2(position()) - reach, Vector2(position()) + reach);
}

Vector2 Camera::ScreenToWorldPoint(Vector2 point) const {
  // On a 200 by 100 target with size 5, pixel (200, 50) becomes (1, 0), then 10 units right of the
  // centre.
  return Vector2(position()) + (point / pixelSize() * 2.f - 1.f) * halfSize();
}

Vector2 Camera::WorldToScreenPoint(Vector2 point) const {
  return ((point - Vector2(position())) / halfSize() + 1.f) * 0.5f * pixelSize();
}
