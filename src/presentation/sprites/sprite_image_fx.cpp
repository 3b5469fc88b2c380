/*
 * Ties the effects to an image: its colour holds the alpha, and materials are swapped on the image
 * itself.
 */
#include "presentation/sprites/sprite_image_fx.h"

#include "engine/canvas/image.h"
#include "engine/render/material.h"

REFLECT(SpriteImageFX, BaseSpriteFX) {}

// Looked up on first use, so it works before OnCreate has run.
Ref<Image> SpriteImageFX::Renderer() const {
  if (!_renderer) _renderer = GetComponent<Image>();
  return _renderer;
}

float SpriteImageFX::alpha() const { return Renderer()->color.a; }

void SpriteImageFX::setAlpha(float alpha) { Renderer()->color.a = alpha; }

void SpriteImageFX::PseudoAwake() { _sharedMaterial = Renderer()->material; }

void SpriteImageFX::UseMaterial(Ref<Material> material) { Renderer()->material = material; }

// The copy is made once and kept, so effects leave the loaded material alone, and an image reset
// to no material gets the same copy back.
Ref<Material> SpriteImageFX::WritableMaterial() {
  if (Renderer()->material) return Renderer()->material;
  if (!_ownMaterial) _ownMaterial = Material::Copy(Content::Load<Material>("Materials/Unlit"));
  return Renderer()->material = _ownMaterial;
}

// Only the copy made here is destroyed; a material that the image came with is left alone.
void SpriteImageFX::OnDestroy() { Destroy(_ownMaterial); }
