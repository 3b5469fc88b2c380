/*
 * Passes the alpha and material requests of the sprite effects on to a sprite renderer, reached
 * through Renderer() in each case.
 */
#include "presentation/sprites/sprite_renderer_fx.h"

#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"

REFLECT(SpriteRendererFX, BaseSpriteFX) {}

Ref<SpriteRenderer> SpriteRendererFX::Renderer() const {
  // Looked up on first use and then kept; the field is mutable because the const alpha getter may
  // be what fills it.
  if (!_renderer) _renderer = GetComponent<SpriteRenderer>();
  return _renderer;
}

float SpriteRendererFX::alpha() const { return Renderer()->alpha(); }

void SpriteRendererFX::setAlpha(float alpha) { Renderer()->setAlpha(alpha); }

void SpriteRendererFX::RefreshSharedMaterial() {
  _sharedMaterial = Renderer()->sharedMaterial;
  _instancedMaterial = nullptr;  // it was a copy of the material before
}

void SpriteRendererFX::RefreshInstancedMaterial() { _instancedMaterial = WritableMaterial(); }

void SpriteRendererFX::UseMaterial(Ref<Material> material) { Renderer()->sharedMaterial = material; }

Ref<Material> SpriteRendererFX::WritableMaterial() { return Renderer()->material(); }
