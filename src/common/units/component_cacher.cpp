#include "common/units/component_cacher.h"

REFLECT(ComponentCacher, Manager) {}

// Only the lists of the types that have been asked for are kept up: a list made here would never be filled from the
// scene, and would hide every one that was placed rather than pooled.
void ComponentCacher::CacheObject(Ref<SceneObject> obj) {
  poolObjectComponentLink.try_emplace(obj, obj->components().begin(), obj->components().end());
  for (const Ref<Component>& component : obj->components()) {
    const auto entry = typeComponentLink.find(&component->typeInfo());
    if (entry != typeComponentLink.end()) entry->second.push_back(component);
  }
}

const std::vector<Ref<Component>>& ComponentCacher::CachedComponents(Ref<SceneObject> obj) {
  const auto [entry, isNew] = poolObjectComponentLink.try_emplace(obj);
  if (isNew) entry->second.assign(obj->components().begin(), obj->components().end());
  return entry->second;
}
