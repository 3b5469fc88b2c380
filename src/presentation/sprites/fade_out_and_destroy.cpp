#include "presentation/sprites/fade_out_and_destroy.h"

#include "engine/render/sprite_renderer.h"

REFLECT(FadeOutAndDestroy, Component) {
  FIELD(delay);
  FIELD(fadeDuration);
}

void FadeOutAndDestroy::OnStart() {
  for (const Ref<SpriteRenderer>& sprite : GetComponentsInChildren<SpriteRenderer>()) {
    // A sprite fades from the alpha that it has when the wait is over, not from the one it had at the start.
    Tween fade = Tween::Progress(sprite, fadeDuration, [sprite, from = std::optional<float>()](float t) mutable {
      if (!from) from = sprite->alpha();
      sprite->setAlpha(t == 1.f ? 0.f : *from * (1.f - t));
    });
    const auto entry = _activeSequences.insert(_activeSequences.end(), Tween::Sequence(this));
    entry->AppendInterval(delay).Append(fade).OnComplete([this, entry] { _activeSequences.erase(entry); });
  }
  Destroy(object(), delay + fadeDuration);
}

void FadeOutAndDestroy::OnDestroy() {
  for (Tween& sequence : _activeSequences) sequence.Kill();
  _activeSequences.clear();
}
