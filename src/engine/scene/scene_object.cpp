/*
 * Keeps the tree of scene objects and works out where each one lies in the world. Moving goes
 * through Unlink and Link, which change the lists, the parent and the scene pointers; Create and
 * SetParent then have Lifecycle bring activity up to date. World transforms are worked out late: a
 * change marks an object and all below it as stale, and the next read refreshes stale ancestors
 * first.
 */
#include "engine/scene/scene_object.h"

#include "engine/content/content_store.h"
#include "engine/core/log.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/scenes.h"

REFLECT(SceneObject) {}

SceneObject::SceneObject(std::string name) : _name(std::move(name)) { _host = this; }

SceneObject::~SceneObject() = default;

Ref<SceneObject> SceneObject::Create(std::string name, Ref<SceneObject> parent) {
  auto* object = new SceneObject(std::move(name));
  object->Link(parent.get(), parent ? parent->_scene : Scenes::active().get());
  Lifecycle::RefreshActivity(object);
  return object;
}

void SceneObject::SetActive(bool active) {
  if (std::exchange(_activeSelf, active) != active) Lifecycle::RefreshActivity(this);
}

void SceneObject::SetParent(Ref<SceneObject> parent, bool keepWorldPosition) {
  // For the same parent this also keeps the place among the siblings, where Link would move the
  // object to the end.
  if (_dying || parent.get() == _parent) return;
  if (parent && parent->IsChildOf(this)) throw TracedError(Format("{0} cannot be put inside itself", _name));
  if (parent && parent->isTemplate() != isTemplate()) {
    throw TracedError(Format("{0} cannot be put under {1}: one of them is a template", _name, parent));
  }

  // A copy, since worldTransform() returns a reference to the value that is recomputed under the
  // new parent.
  const WorldTransform before = worldTransform();
  Unlink();
  Link(parent.get(), parent ? parent->_scene : _scene);
  if (keepWorldPosition) {
    const Vector3 parentScale = parent ? parent->worldScale() : Vector3(1.f);
    // World scale 3 under a parent of scale 2 gives local scale 1.5. A parent scaled to 0 on some
    // axis cannot be divided by, so the local scale then stays.
    if (parentScale.x * parentScale.y * parentScale.z != 0.f) setLocalScale(before.scale / parentScale);
    setRotation(before.rotation);
    setPosition(before.position);
  }

  Lifecycle::RefreshActivity(this);
  // The list is gathered before any of these hooks run, and each entry is tested again because an
  // earlier hook may have destroyed it.
  for (const Ref<Component>& component : GetComponentsInChildren<Component>(true)) {
    if (component && component->_engineState.created) Guarded(component.get(), [&] { component->OnParentChanged(); });
  }
}

Ref<SceneObject> SceneObject::root() const { return _parent ? _parent->root() : this; }

bool SceneObject::IsChildOf(Ref<SceneObject> ancestor) const {
  return ancestor.get() == this || (_parent && _parent->IsChildOf(ancestor));
}

int SceneObject::siblingIndex() const {
  const auto* list = siblings();
  if (!list) return 0;
  // From the back, where the objects that have just arrived are.
  return static_cast<int>(list->rend() - std::find(list->rbegin(), list->rend(), Ref(this))) - 1;
}

void SceneObject::SetSiblingIndex(int index) {
  auto* list = siblings();
  if (!list || _dying) return;
  list->erase(list->begin() + siblingIndex());
  // The object is already out of the list, so among 4 siblings index 9 is clamped to 3, the last
  // place.
  list->insert(list->begin() + Mathf::Clamp(index, 0, static_cast<int>(list->size())), this);
}

std::string SceneObject::hierarchyPath() const { return _parent ? _parent->hierarchyPath() + "/" + _name : _name; }

void SceneObject::ForEachInHierarchy(FunctionRef<void(SceneObject&)> visit) {
  visit(*this);
  for (const Ref<SceneObject>& child : _children) child->ForEachInHierarchy(visit);
}

Ref<Component> SceneObject::GetComponent(const TypeInfo& type) const {
  for (const Ref<Component>& component : _components) {
    if (component->typeInfo().IsA(type)) return component;
  }
  return nullptr;
}

void SceneObject::Adopt(Component* component) {
  component->_host = this;
  _components.push_back(component);
  if (component->Overrides(Component::Hook::TransformChanged)) _transformWatchers.push_back(component);
  using enum Component::Hook;
  if (component->Overrides(Trigger) || component->Overrides(TriggerStay) || component->Overrides(Collision) ||
      component->Overrides(CollisionStay)) {
    _contactListeners.push_back({component, component->_hooks});
  }
}

void SceneObject::Link(SceneObject* parent, Scene* scene) {
  _parent = parent;
  // Each descendant holds its own scene pointer, so all are rewritten, but only when the scene
  // differs.
  if (_scene != scene) ForEachInHierarchy([&](SceneObject& object) { object._scene = scene; });
  if (auto* list = siblings()) list->push_back(this);
  TransformChanged();
}

void SceneObject::Unlink() {
  // The list is found through the old parent, which is therefore cleared afterwards. _scene stays
  // set, so Link must follow before siblings() is relied on again.
  if (auto* list = siblings()) list->erase(list->begin() + siblingIndex());
  _parent = nullptr;
}

std::vector<Ref<SceneObject>>* SceneObject::siblings() const {
  return _parent ? &_parent->_children : _scene ? &_scene->_roots : nullptr;
}

void SceneObject::TransformChanged() {
  _worldIsStale = true;
  // Asked for all at once, the watchers and children arrive together rather than one after another.
  for (Component* component : _transformWatchers) __builtin_prefetch(component);
  for (const Ref<SceneObject>& child : _children) __builtin_prefetch(child.get());
  for (Component* component : _transformWatchers) component->OnTransformChanged();
  for (const Ref<SceneObject>& child : _children) child->TransformChanged();
}

void SceneObject::RefreshWorldTransform() const {
  static const WorldTransform origin;
  const WorldTransform& parent = _parent ? _parent->worldTransform() : origin;
  // The local y axis is this vector turned a further quarter, (-right.y, right.x). At 90 degrees
  // with scale 1 under an unturned parent, right is (0, 1) and the y axis becomes (-1, 0).
  const Vector2 right = Mathf::Rotate({1.f, 0.f}, _localRotation);
  _world.xAxis = (parent.xAxis * right.x + parent.yAxis * right.y) * _localScale.x;
  _world.yAxis = (parent.yAxis * right.x - parent.xAxis * right.y) * _localScale.y;
  _world.position = parent.Apply(_localPosition);
  _world.scale = parent.scale * _localScale;
  // A parent mirrored on one axis reverses the turn: with x scale -1, a local 30 degrees counts as
  // -30.
  _world.rotation = parent.rotation + _localRotation * Mathf::Sign(parent.scale.x * parent.scale.y);
  _worldIsStale = false;
}

void Destroy(Ref<Object> target, float delay) {
  if (target) Lifecycle::DestroyLater(target, delay);
}

void DestroyImmediate(Ref<Object> target) {
  // A component counts as part of a template when its object is one, so this test precedes the
  // cases that destroy.
  if (const auto member = target.As<SceneMember>(); member && member->object()->isTemplate()) {
    Log::Fault(target, "A template cannot be destroyed");
  } else if (const auto object = target.As<SceneObject>()) {
    Lifecycle::DestroyHierarchies({object});
  } else if (const auto component = target.As<Component>()) {
    Lifecycle::DestroyComponent(*component);
  } else if (const auto asset = target.As<Asset>()) {
    Lifecycle::Bury(ContentStore::Get().Release(*asset));
  }
}
