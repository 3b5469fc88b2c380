/*
 * Listens for a RandomizeSprite's pick, by default the one on its own object, and leaves active
 * just the entry at the picked index.
 */
#include "world/randomize/post_random_deselect.h"

#include "world/randomize/randomize_sprite.h"

REFLECT(PostRandomDeselect, Component) {
  FIELD(randSpriteRef);
  FIELD(activeObjectLookup);
}

void PostRandomDeselect::OnCreate() {
  if (!randSpriteRef) randSpriteRef = GetComponent<RandomizeSprite>();
  randSpriteRef->OnRandSelected.Subscribe(this, &PostRandomDeselect::Select);
}

void PostRandomDeselect::Select(int index) {
  for (const Ref<SceneObject>& choice : activeObjectLookup) choice->SetActive(false);
  // An index outside the list leaves every object inactive.
  if (index >= 0 && index < int(activeObjectLookup.size())) activeObjectLookup[index]->SetActive(true);
}
