/*
 * Cuts a sprite off at a height that follows its base object each frame, and mirrors that height
 * for the reflection.
 */
#include "presentation/water/submerged.h"

#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "presentation/water/water.h"

REFLECT(Submerged, Component) {
  FIELD(reflection);
  FIELD(basePositionedObject);
  FIELD(submergeDepth);
  FIELD(_waterFlipAxis);
}

namespace {

const PropertyId WaveCutoffHeight("_WaveCutoffHeight");

}  // namespace

void Submerged::OnCreate() {
  _renderer = GetComponent<SpriteRenderer>();
  if (const auto water = Scenes::FindComponent<Water>()) _waterReflectionScale = water->reflectionScale;
}

void Submerged::OnUpdate() {
  const float base = basePositionedObject->y();
  _renderer->material()->SetFloat(WaveCutoffHeight, base + submergeDepth);
  // With the axis at 1, the base at 3 and a scale of 0.8, y is 1 + (1 - 3) / 0.8 = -1.5.
  if (reflection) reflection->setPosition({x(), _waterFlipAxis + (_waterFlipAxis - base) / _waterReflectionScale, z()});
}
