/*
 * Gives the Animator on the same object a controller drawn from options.
 */
#include "world/randomize/randomize_animator_controller.h"

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"

REFLECT(RandomizeAnimatorController, Component) {
  FIELD(randomizeOnAwake);
  FIELD(options);
}

void RandomizeAnimatorController::OnCreate() {
  if (randomizeOnAwake) Randomize();
}

void RandomizeAnimatorController::Roll(Randomizer::Dice dice) {
  // With no options there is no valid index, and at() throws.
  GetComponent<Animator>()->SetController(options.at(dice.Index(options.size())));
}
