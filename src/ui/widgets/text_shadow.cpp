/*
 * Looks up its own text mesh and its parent's once, then copies the words across in every late
 * update.
 */
#include "ui/widgets/text_shadow.h"

#include "engine/render/text_mesh.h"

REFLECT(TextShadow, Component) { FIELD(color); }

void TextShadow::OnCreate() {
  _shadow = GetComponent<TextMesh>();
  _words = parent() ? parent()->GetComponent<TextMesh>() : nullptr;
  if (!_shadow || !_words) Log::Error("{0} has no words to shadow", name());
}

void TextShadow::OnLateUpdate() {
  if (!_shadow || !_words) return;
  _shadow->text = _words->text;
  _shadow->font = _words->font;
  _shadow->fontSize = _words->fontSize;
  _shadow->setEnabled(_words->isActiveAndEnabled());
  _shadow->color = color;
  // The alphas multiply: 0.7 under words faded to 0.5 gives 0.35.
  _shadow->color.a = color.a * _words->color.a;
}
