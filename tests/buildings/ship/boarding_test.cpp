#include "engine/animation/animator.h"
#include "engine/animation/animator_state.h"
#include "support/testing.h"

namespace {

// Whoever comes aboard is put into the state "Stand" of his own animator, and stands on deck until the boat lands.
TEST(Boarding, EveryoneWhoComesAboardCanStandOnDeck) {
  for (const char* path : {"Animators/Citizens/Worker", "Animators/Citizens/Archer", "Animators/Citizens/ArcherSoldier",
                           "Animators/Citizens/Knight", "Animators/Citizens/Squire"}) {
    const Ref<AnimatorController> controller = Content::Load<AnimatorController>(path);
    EXPECT_TRUE(std::ranges::any_of(controller->states(), [](const AnimatorState& state) {
      return state.name == "Stand";
    })) << path;
  }
}

}  // namespace
