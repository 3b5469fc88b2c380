#pragma once

#include "presentation/sprites/base_sprite_fx.h"

class SpriteRenderer;

/// The effects of a sprite in the world.
class SpriteRendererFX : public BaseSpriteFX {
 public:
  Ref<SpriteRenderer> Renderer() const;

  float alpha() const override;
  void setAlpha(float alpha) override;

  /// Call after giving the renderer another material.
  void RefreshSharedMaterial();
  void RefreshInstancedMaterial();

 private:
  void PseudoAwake() override { RefreshSharedMaterial(); }
  void UseMaterial(Ref<Material> material) override;
  Ref<Material> WritableMaterial() override;

  mutable Ref<SpriteRenderer> _renderer;
};
