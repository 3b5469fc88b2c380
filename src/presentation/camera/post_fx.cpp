#include "presentation/camera/post_fx.h"

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "presentation/blend/blender.h"

REFLECT(PostFX, Component) {}

namespace {

const PropertyId SPAddColor("_AddColor");

}  // namespace

void PostFX::OnCreate() {
  _renderer = GetComponent<Renderer>();
  _material = _renderer->material();
}

void PostFX::OnUpdate() {
  const Color wash = Blender::StateFor(0).additiveColor.value;
  _material->SetColor(SPAddColor, wash);
  // The wash covers the whole view; where it adds no light, as on most nights, drawing it only costs time.
  const bool adds = wash.a > 0.f && (wash.r > 0.f || wash.g > 0.f || wash.b > 0.f);
  if (_renderer->enabled() != adds) _renderer->setEnabled(adds);
}
