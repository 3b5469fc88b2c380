#include "presentation/camera/post_fx.h"

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "presentation/blend/blender.h"

REFLECT(PostFX, Component) {}

namespace {

const PropertyId SPAddColor("_AddColor");

}  // namespace

void PostFX::OnCreate() { _material = GetComponent<Renderer>()->material(); }

void PostFX::OnUpdate() { _material->SetColor(SPAddColor, Blender::StateFor(0).additiveColor.value); }
