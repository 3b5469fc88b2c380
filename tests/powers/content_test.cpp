/*
 * Loads the listed prefabs and asks each Animator in them, down to inactive children, what its
 * clips call in vain; each answer becomes a failure naming the prefab, so one run reports them
 * all.
 */
#include "engine/animation/animator.h"
#include "support/testing.h"

namespace {

// The clips of the powers' templates call only what those templates have.
TEST(PowersContent, EveryClipFindsWhatItCalls) {
  std::vector<Ref<SceneObject>> prefabs = {Content::Load<SceneObject>("Prefabs/Objects/IcePillar")};
  for (const char* folder : {"Prefabs/Items", "Prefabs/Powers", "Prefabs/Rulers", "Prefabs/Steeds/Clone"}) {
    const std::vector<Ref<SceneObject>> found = Content::LoadAll<SceneObject>(folder);
    // An empty folder would otherwise pass with nothing checked.
    EXPECT_FALSE(found.empty()) << folder;
    prefabs.insert(prefabs.end(), found.begin(), found.end());
  }
  for (const Ref<SceneObject>& prefab : prefabs) {
    for (const Ref<Animator>& animator : prefab->GetComponentsInChildren<Animator>(true)) {
      for (const std::string& problem : animator->FindProblems()) ADD_FAILURE() << prefab->name() << ": " << problem;
    }
  }
}

}  // namespace
