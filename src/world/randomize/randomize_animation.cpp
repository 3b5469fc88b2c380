/*
 * Draws an index below variations and writes it to an integer parameter of the Animator on the
 * same object.
 */
#include "world/randomize/randomize_animation.h"

#include "engine/animation/animator.h"

REFLECT(RandomizeAnimation, Component) {
  FIELD(randomizeOnAwake);
  FIELD(variations);
}

void RandomizeAnimation::OnCreate() {
  if (randomizeOnAwake) Randomize();
}

void RandomizeAnimation::Roll(Randomizer::Dice dice) {
  GetComponent<Animator>()->SetInteger("Variation", dice.Index(variations));
}
