#pragma once

#include "common/scene/manager.h"

/// Remembers all components of a class, so that asking again does not search the scene. Each level starts afresh.
class ComponentCacher : public Manager {
 public:
  void Init() override {}
  void OnLevelLoaded() override {
    poolObjectComponentLink.clear();
    typeComponentLink.clear();
  }

  /// Adds a new object's components to the lists that have been asked for. The pools do this for all that they make.
  void CacheObject(Ref<SceneObject> obj);

  /// Those that were active when the class was first asked for, and those cached since.
  template <class T>
  std::vector<Ref<T>> GetAllComponents() {
    const auto [entry, isNew] = typeComponentLink.try_emplace(&TypeOf<T>());
    std::vector<Ref<Component>>& known = entry->second;
    if (isNew) std::ranges::copy(Scenes::FindComponents<T>(), std::back_inserter(known));
    std::erase(known, nullptr);
    std::vector<Ref<T>> all;
    for (const Ref<Component>& component : known) all.push_back(component.As<T>());
    return all;
  }

  /// The object's first live T, from its components as they were when it was first cached or asked for in this
  /// level: a component added later is not seen. None gives none.
  template <class T>
  Ref<T> GetCachedComponent(Ref<SceneMember> member) {
    if (!member) return nullptr;
    for (const Ref<Component>& component : CachedComponents(member->object())) {
      if (const Ref<T> found = component.As<T>()) return found;
    }
    return nullptr;
  }
  /// The same, on the object (with `includeSelf`) or the nearest of its parents that has one.
  template <class T>
  Ref<T> GetCachedComponentInParent(Ref<SceneMember> member, bool includeSelf = true) {
    if (!member) return nullptr;
    for (Ref<SceneObject> object = includeSelf ? member->object() : member->parent(); object;
         object = object->parent()) {
      if (const Ref<T> found = GetCachedComponent<T>(object)) return found;
    }
    return nullptr;
  }

 private:
  const std::vector<Ref<Component>>& CachedComponents(Ref<SceneObject> obj);

  std::unordered_map<Ref<SceneObject>, std::vector<Ref<Component>>> poolObjectComponentLink;
  std::unordered_map<const TypeInfo*, std::vector<Ref<Component>>> typeComponentLink;
};
