#include "common/units/component_cacher.h"

REFLECT(ComponentCacher, Manager) {}

void ComponentCacher::CacheObject(Ref<SceneObject> obj) {
  for (const Ref<Component>& component : obj->components()) {
    const auto entry = typeComponentLink.find(&component->typeInfo());
    if (entry != typeComponentLink.end()) entry->second.push_back(component);
  }
}
