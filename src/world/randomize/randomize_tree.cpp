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
  const float depth = (inFront ? zFront : zBack) + dice.Range(0.f, 1.f) * randomOffsetRange;
  setLocalPosition({Vector2(localPosition()), depth});
  Shade();
}

// The depth is saved with the tree and the shade is not, so it follows from the depth.
void RandomizeTree::Shade() {
  const float depth = localPosition().z;
  const Color shade = std::abs(depth - zFront) <= std::abs(depth - zBack) ? Color::white : backColor;
  for (const Ref<SpriteRenderer>& sprite : GetComponentsInChildren<SpriteRenderer>()) {
    if (const auto foliage = sprite->GetComponent<Foliage>()) {
      foliage->backgroundcolor = shade;
    } else {
      sprite->color = shade.WithAlpha(sprite->alpha());
    }
  }
}
