#pragma once

#include "presentation/sprites/base_sprite_fx.h"

class Image;

/// The effects of an image of the interface. They write to the image's material itself; one without gets its own.
class SpriteImageFX : public BaseSpriteFX {
 public:
  Ref<Image> Renderer() const;

  float alpha() const override;
  void setAlpha(float alpha) override;

  void OnDestroy() override;

 private:
  void PseudoAwake() override;
  void UseMaterial(Ref<Material> material) override;
  Ref<Material> WritableMaterial() override;

  mutable Ref<Image> _renderer;
  Ref<Material> _ownMaterial;
};
