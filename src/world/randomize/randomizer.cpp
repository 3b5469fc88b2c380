/*
 * Passes a roll on to the randomizers below an object, and lets Dice choose the source of each
 * number. Seeded randomizers share one sequence, so adding or reordering one changes what the
 * later ones draw.
 */
#include "world/randomize/randomizer.h"

#include "world/counted_random.h"

void Randomizer::RandomizeChildren(Ref<SceneObject> root) {
  for (const Ref<IRandomizer>& randomizer : root->GetComponentsInChildren<IRandomizer>()) randomizer->Randomize();
}

void Randomizer::RandomizeChildren(Ref<SceneObject> root, CountedRandom& rand) {
  for (const Ref<IRandomizer>& randomizer : root->GetComponentsInChildren<IRandomizer>()) randomizer->Randomize(rand);
}

int Randomizer::Dice::Index(size_t count) const {
  return _seeded ? _seeded->Next(0, int(count)) : Random::Range(0, int(count));
}

float Randomizer::Dice::Range(float min, float max) const {
  return _seeded ? _seeded->RandomFloat(min, max) : Random::Range(min, max);
}
