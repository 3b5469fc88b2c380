#pragma once

#include "common/collections/safe_ref.h"
#include "engine/engine.h"

// Components that only switch objects on or off when they are created.

class SceneObjectEnablerList : public Component {
 public:
  void OnCreate() override;

  std::vector<Ref<SceneObject>> objectsToEnable;
  std::vector<Ref<SceneObject>> objectsToDisable;
};

class EnableObjectsOnCreate : public Component {
 public:
  void OnCreate() override;

  std::vector<Ref<SceneObject>> children;
};

class DeactivateOnCreate : public Component {
 public:
  void OnCreate() override { object()->SetActive(false); }
};

/// A picture that is only there for whoever lays the scene out.
class PlaceholderSprite : public DeactivateOnCreate {};

/// A stored reference to a scene object, with room for a path beside it.
using SceneObject_SafeRef = SafeRef<SceneObject>;

// Marks with no behaviour.
class EmptyBehaviour : public Component {};
class BugReportGenerator : public Component {};
class RoutineHostDummy : public Component {};
class PrebuildRemoveSceneObject : public Component {};

/// Searches and changes over the hierarchy.
namespace SceneX {

/// Whether `a`'s object is above `c`'s.
inline bool IsAncestorOf(Ref<SceneMember> a, Ref<SceneMember> c) {
  return c->parent() && c->parent()->IsChildOf(a->object());
}

/// Walks up from `c` to the first object with a TA or a TB, and sets that one. TA wins on one object.
template <class TA, class TB>
Ref<Component> GetClosestInAncestry(Ref<SceneMember> c, Ref<TA>& aa, Ref<TB>& ab, bool includeSelf = false) {
  aa = nullptr;
  ab = nullptr;
  for (Ref<SceneObject> object = includeSelf ? c->object() : c->parent(); object; object = object->parent()) {
    if ((aa = object->GetComponent<TA>())) return aa;
    if ((ab = object->GetComponent<TB>())) return ab;
  }
  return nullptr;
}

void SetLocalPosY(Ref<SceneMember> member, float y);

/// Every T below the roots of a loaded scene, depth first.
template <class T>
std::vector<Ref<T>> FindAll(std::string_view sceneName) {
  std::vector<Ref<T>> all;
  for (const Ref<SceneObject>& root : Scenes::Find(sceneName)->roots()) {
    for (const Ref<SceneObject>& child : root->children()) {
      std::ranges::copy(child->GetComponentsInChildren<T>(true), std::back_inserter(all));
    }
  }
  return all;
}

}  // namespace SceneX

namespace SceneObjectX {

/// Destroys every component that is not of one of the classes, or derived from one.
void RemoveComponents(Ref<SceneObject> obj, const std::vector<const TypeInfo*>& ignoredTypes, bool includeChildren);

}  // namespace SceneObjectX
