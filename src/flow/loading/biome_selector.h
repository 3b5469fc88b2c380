#pragma once

#include "engine/engine.h"

class AudioSource;
class Image;
class Material;
class RectTransform;

/// One biome's card on the strip of BiomeSelect.
class BiomeSelector : public Component {
 public:
  /// Gives the card's images one material of their own, so that it can be greyed alone.
  void Init();
  /// Moves the card's look a `step` (0..1) of the way towards `color`, drained of its own colours by `greyscale`.
  void Tint(Color color, float greyscale, float step);

  void OnDestroy() override;

  std::vector<Ref<Image>> biomeImages;
  int biomeIndex = 0;
  Ref<RectTransform> rectXForm;
  Ref<AudioSource> audioSource;

 private:
  Ref<Material> _material;
};
