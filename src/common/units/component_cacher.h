#pragma once

#include "common/scene/manager.h"

/// Remembers all components of a class, so that asking again does not search the scene. Each level starts afresh.
class ComponentCacher : public Manager {
 public:
  void Init() override {}
  void OnLevelLoaded() override { typeComponentLink.clear(); }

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

  // An object's own components need no cache, since the engine finds them as quickly. None gives none.
  template <class T>
  static Ref<T> GetCachedComponent(Ref<SceneMember> member) {
    return member ? member->GetComponent<T>() : nullptr;
  }
  template <class T>
  static Ref<T> GetCachedComponentInParent(Ref<SceneMember> member, bool includeSelf = true) {
    if (member && !includeSelf) member = member->parent();
    return member ? member->GetComponentInParent<T>(true) : nullptr;
  }

 private:
  std::unordered_map<const TypeInfo*, std::vector<Ref<Component>>> typeComponentLink;
};
