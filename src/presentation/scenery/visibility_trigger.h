#pragma once

#include "engine/engine.h"

class SpriteRenderer;
class SpriteRendererFX;

/// Fades a sprite away while a monarch stands in the trigger, or with `inverse` shows it only then.
class VisibilityTrigger : public Component {
 public:
  void OnStart() override;
  void OnTriggerEnter(Ref<Collider> other) override { React(other, inverse); }
  void OnTriggerExit(Ref<Collider> other) override { React(other, !inverse); }

  Ref<SpriteRenderer> spriteRenderer;
  bool inverse = false;
  float time = 1.f;

 private:
  void React(Ref<Collider> other, bool show);

  Ref<SpriteRendererFX> _spriteRenderFX;
};
