/*
 * Keeps its object's sprite renderer registered with the current SnowController for as long as it
 * is visible, and does nothing when no controller exists.
 */
#include "presentation/weather/snow_recolor.h"

#include "engine/render/sprite_renderer.h"
#include "presentation/weather/snow_controller.h"

REFLECT(SnowRecolor, Component) {}

void SnowRecolor::OnBecameVisible() {
  if (const auto controller = SnowController::Current()) controller->AddSnow(GetComponent<SpriteRenderer>());
}

void SnowRecolor::OnBecameInvisible() {
  if (const auto controller = SnowController::Current()) controller->RemoveSnow(GetComponent<SpriteRenderer>());
}
