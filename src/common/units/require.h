#pragma once

#include "engine/engine.h"

/// The look-ups by which a component finds the parts it needs. `target` is an object or any of its components. What is
/// missing reads as none, which becomes a fault at its first use.
namespace Require {

template <class T>
Ref<T> Component(Ref<SceneMember> target) {
  return target->GetComponent<T>();
}
template <class T>
Ref<T> ComponentInChildren(Ref<SceneMember> target) {
  return target->GetComponentInChildren<T>();
}
template <class T>
Ref<T> ComponentInParent(Ref<SceneMember> target) {
  return target->GetComponentInParent<T>();
}
template <class T>
std::vector<Ref<T>> ComponentsInChildren(Ref<SceneMember> target, bool includeInactive = false) {
  return target->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
Ref<T> ObjectOfType() {
  return Scenes::FindComponent<T>();
}

/// The last direct child that matches.
Ref<SceneObject> ChildWithTag(std::string_view tag, Ref<SceneMember> target);
Ref<SceneObject> ChildWithName(std::string_view childName, Ref<SceneMember> target);

/// Throws std::out_of_range when no active object has the tag.
Ref<SceneObject> UniqueSceneObjectWithTag(std::string_view tag);

/// The first collider on or below the target, active or not, that lies on the layer.
Ref<Collider> ColliderInLayer(std::string_view layer, Ref<SceneMember> target);

}  // namespace Require
