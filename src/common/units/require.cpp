/*
 * Looks up children, tagged objects and colliders. The scene-wide tag search throws when it finds
 * nothing, while the others return null.
 */
#include "common/units/require.h"

#include "engine/physics/collider.h"

namespace {

Ref<SceneObject> LastChild(Ref<SceneMember> target, FunctionRef<bool(const SceneObject&)> matches) {
  Ref<SceneObject> found;
  for (const Ref<SceneObject>& child : target->object()->children()) {
    // The search goes on after a match, so the last of several matching children is the one
    // returned. It does not descend into grandchildren.
    if (matches(*child)) found = child;
  }
  return found;
}

}  // namespace

namespace Require {

Ref<SceneObject> ChildWithTag(std::string_view tag, Ref<SceneMember> target) {
  return LastChild(target, [&](const SceneObject& child) { return child.CompareTag(tag); });
}

Ref<SceneObject> ChildWithName(std::string_view childName, Ref<SceneMember> target) {
  return LastChild(target, [&](const SceneObject& child) { return child.name() == childName; });
}

Ref<SceneObject> UniqueSceneObjectWithTag(std::string_view tag) {
  const Ref<SceneObject> found = Scenes::FindWithTag(tag);
  if (!found) throw std::out_of_range(Format("No active object has the tag '{0}'", tag));
  return found;
}

Ref<Collider> ColliderInLayer(std::string_view layer, Ref<SceneMember> target) {
  const int wanted = LayerMask::NameToLayer(layer);
  for (const Ref<Collider>& collider : target->GetComponentsInChildren<Collider>(true)) {
    // Here the first match wins, unlike in the child look-ups, so the order of the colliders
    // decides between several in one layer.
    if (collider->layer() == wanted) return collider;
  }
  return nullptr;
}

}  // namespace Require
