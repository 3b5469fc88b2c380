#pragma once

#include "engine/engine.h"

/// Small look-ups over the hierarchy. `member` is an object or any of its components.
namespace ComponentX {

/// Looks at `depth` levels at most, or with 0 all the way up.
template <class T>
Ref<T> GetComponentInAscendant(Ref<SceneMember> member, bool includeSelf = true, int depth = 0) {
  Ref<SceneObject> object = includeSelf ? member->object() : member->parent();
  for (int level = 0; object && (depth <= 0 || level < depth); ++level, object = object->parent()) {
    if (const Ref<T> found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
Ref<T> GetComponentInDirectChild(Ref<SceneMember> member, bool includeSelf = false, bool includeInactive = false) {
  if (const Ref<T> own = includeSelf ? member->GetComponent<T>() : nullptr) return own;
  for (const Ref<SceneObject>& child : member->object()->children()) {
    if (!includeInactive && !child->activeSelf()) continue;
    if (const Ref<T> found = child->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
Ref<T> GetOrAddComponent(Ref<SceneMember> member, bool& added) {
  const Ref<T> present = member->GetComponent<T>();
  added = !present;
  return present ? present : member->AddComponent<T>();
}
template <class T>
Ref<T> GetOrAddComponent(Ref<SceneMember> member) {
  bool added = false;
  return GetOrAddComponent<T>(member, added);
}

/// The position in `Types` of the first of which the object has a component, or -1.
template <class... Types>
int GetFirstBehaviourTypePresent(Ref<SceneMember> member, Ref<Component>& behaviour, bool includeDisabled) {
  const std::array<Ref<Component>, sizeof...(Types)> candidates{member->GetComponent<Types>()...};
  const auto found = std::ranges::find_if(candidates, [&](const Ref<Component>& candidate) {
    return candidate && (includeDisabled || candidate->enabled());
  });
  behaviour = found != candidates.end() ? *found : nullptr;
  return behaviour ? static_cast<int>(found - candidates.begin()) : -1;
}
template <class... Types>
int GetFirstComponentTypePresent(Ref<SceneMember> member, Ref<Component>& component) {
  return GetFirstBehaviourTypePresent<Types...>(member, component, true);
}

}  // namespace ComponentX
