#include "presentation/sprites/fade_out_and_destroy.h"

#include "engine/animation/tween.h"
#include "engine/render/sprite_renderer.h"

REFLECT(FadeOutAndDestroy, Component) {
  FIELD(delay);
  FIELD(fadeDuration);
}

void FadeOutAndDestroy::OnStart() {
  for (const Ref<SpriteRenderer>& sprite : GetComponentsInChildren<SpriteRenderer>()) {
    Tween::To(sprite, sprite->alpha(), 0.f, fadeDuration, [sprite](float alpha) {
      sprite->setAlpha(alpha);
    }).SetDelay(delay);
  }
  Destroy(object(), delay + fadeDuration);
}
