/*
 * Adds a fading effect to a sprite at start and drives it as colliders on the Player layer enter
 * and leave.
 */
#include "presentation/scenery/visibility_trigger.h"

#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "presentation/sprites/sprite_renderer_fx.h"

REFLECT(VisibilityTrigger, Component) {
  FIELD(spriteRenderer);
  FIELD(inverse);
  FIELD(time);
}

void VisibilityTrigger::OnStart() {
  constexpr float firstFadeSeconds = 0.1f;
  _spriteRenderFX = spriteRenderer->AddComponent<SpriteRendererFX>();
  // The inverse kind starts hidden, as nobody has entered yet.
  if (inverse) _spriteRenderFX->FadeOut(firstFadeSeconds);
}

void VisibilityTrigger::React(Ref<Collider> other, bool show) {
  // Events that arrive before OnStart has added the effect are ignored.
  if (!_spriteRenderFX || !other || other->layer() != LayerMask::NameToLayer("Player")) return;
  show ? _spriteRenderFX->FadeIn(time) : _spriteRenderFX->FadeOut(time);
}
