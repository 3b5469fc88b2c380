#pragma once

#include "engine/engine.h"

/// Copying authored content into the island.
namespace Cloner {

/// A copy without a parent, turned like the original.
template <class T>
Ref<T> Clone(Ref<T> original, Vector3 position) {
  return Instantiate(original, position, original->rotation());
}
template <class T>
Ref<T> Clone(Ref<T> original) {
  return Clone(original, original->position());
}

/// Fixes the object's depth and height, if it has a FixedTransform.
void Pin(Ref<SceneObject> object);
/// Gives the networked objects in a copy their ids, if they have a template id.
void RegisterNetworkedObjects(Ref<SceneObject> copy);

}  // namespace Cloner

namespace ObjectComponentExtensions {

/// The objects that carry the components, each once, in the order first seen.
template <class T>
std::vector<Ref<SceneObject>> GetUniqueSceneObjects(const std::vector<Ref<T>>& components) {
  OrderedSet<Ref<SceneObject>> objects;
  for (const Ref<T>& component : components) objects.insert(component.template As<Component>()->object());
  return objects.items();
}

}  // namespace ObjectComponentExtensions
