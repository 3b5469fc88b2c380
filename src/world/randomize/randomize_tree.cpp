#include "world/randomize/randomize_tree.h"

#include "engine/render/sprite_renderer.h"
#include "world/nature/foliage.h"

REFLECT(RandomizeTree, Component) {
  FIELD(zFront);
  FIELD(zBack);
  FIELD(frontChance);
  FIELD(backColor);
  FIELD(randomOffsetRange);
}

void RandomizeTree::Roll(Randomizer::Dice dice) {
  const bool inFront = dice.Range(0.f, 1.f) < frontChance;
  Tint(inFront, dice.isSeeded());
  const float depth = (inFront ? zFront : zBack) + dice.Range(0.f, 1.f) * randomOffsetRange;
  setLocalPosition({Vector2(localPosition()), depth});
}

void RandomizeTree::Tint(bool inFront, bool withFoliage) {
  const Color shade = inFront ? Color::white : backColor;
  for (const Ref<SpriteRenderer>& sprite : GetComponentsInChildren<SpriteRenderer>()) sprite->color = shade;
  if (!withFoliage) return;
  for (const Ref<Foliage>& foliage : GetComponentsInChildren<Foliage>()) foliage->backgroundcolor = shade;
}

// The depth is saved with the tree and the shade is not, so a loaded tree takes it from its depth.
void RandomizeTree::Shade() {
  const float depth = localPosition().z;
  Tint(std::abs(depth - zFront) <= std::abs(depth - zBack), true);
}
