/*
 * Registers small scene components, most of them plain marks or switches, and holds the helpers
 * that need no template.
 */
#include "common/scene/scene_helpers.h"

REFLECT(SceneObjectEnablerList, Component) {
  FIELD(objectsToEnable);
  FIELD(objectsToDisable);
}
REFLECT(EnableObjectsOnCreate, Component) { FIELD(children); }
REFLECT(DeactivateOnCreate, Component) {}
REFLECT(PlaceholderSprite, DeactivateOnCreate) {}
REFLECT(EmptyBehaviour, Component) {}
REFLECT(BugReportGenerator, Component) {}
REFLECT(RoutineHostDummy, Component) {}
REFLECT(PrebuildRemoveSceneObject, Component) {}

void SceneObjectEnablerList::OnCreate() {
  for (const Ref<SceneObject>& target : objectsToEnable) target->SetActive(true);
  // Runs second, so an object that is in both lists ends up off.
  for (const Ref<SceneObject>& target : objectsToDisable) target->SetActive(false);
}

void EnableObjectsOnCreate::OnCreate() {
  for (const Ref<SceneObject>& child : children) child->SetActive(true);
}

void SceneX::SetLocalPosY(Ref<SceneMember> member, float y) {
  member->setLocalPosition({member->localPosition().x, y, member->localPosition().z});
}

void SceneObjectX::RemoveComponents(Ref<SceneObject> obj, const std::vector<const TypeInfo*>& ignoredTypes,
                                    bool includeChildren) {
  for (const auto& component : includeChildren ? obj->GetComponentsInChildren<Component>() : obj->components()) {
    const auto isOfType = [&](const TypeInfo* type) { return component->typeInfo().IsA(*type); };
    // IsA spares derived classes along with the listed one. An empty list spares nothing, since
    // none_of is then true for every component.
    if (std::ranges::none_of(ignoredTypes, isOfType)) Destroy(component);
  }
}
