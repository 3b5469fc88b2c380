/*
 * Implements what objects and components have in common by working on the host object, so a call
 * on a component acts on the object it is attached to. Setters of world values convert to local
 * ones, which are what is stored, and a real change is reported through TransformChanged.
 * Component searches go through Search, which walks the hierarchy and asks a TypeQuery about one
 * component at a time.
 */
#include "engine/scene/scene_member.h"

#include "engine/core/log.h"
#include "engine/fields/type_info.h"
#include "engine/scene/layer_mask.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/scenes.h"

// Finds out once per class where the queried type lies within a component and reuses the distance.
// If the first component's view starts 16 bytes in, later ones of that class get their address
// plus 16 without calling _view. This holds because objects of one class share one layout.
Handle TypeQuery::Match(Component& component) {
  constexpr int32_t unknown = INT32_MAX;
  constexpr int32_t noMatch = INT32_MIN;
  const size_t classIndex = component._engineState.classIndex;
  // Must come before the reference below is taken, as growing the vector would leave it dangling.
  if (classIndex >= _offsetByClass.size()) _offsetByClass.resize(classIndex + 1, unknown);

  char* address = reinterpret_cast<char*>(&component);
  int32_t& offset = _offsetByClass[classIndex];
  if (offset == unknown) {
    char* view = static_cast<char*>(_view(&component));
    offset = view ? static_cast<int32_t>(view - address) : noMatch;
  }
  return offset == noMatch ? Handle() : Handle(&component, address + offset);
}

const std::string& SceneMember::name() const {
  // Static because a reference is returned. It lets name() work on a component that has no host
  // yet; the setters below do need one.
  static const std::string unattached;
  return _host ? _host->_name : unattached;
}

void SceneMember::setName(std::string name) { _host->_name = std::move(name); }
Ref<Scene> SceneMember::scene() const { return _host->_scene; }
void SceneMember::setTag(std::string_view tag) { _host->_tag = tag; }

void SceneMember::setLayer(int layer) {
  if (layer < 0 || layer >= LayerMask::layerCount) throw TracedError(Format("There is no layer {0}", layer));
  // Setting the same layer again tells nobody.
  if (std::exchange(_host->_layer, layer) == layer) return;
  for (const Ref<Component>& component : _host->_components) component->OnLayerChanged();
}

float SceneMember::rotation() const { return _host->worldTransform().rotation; }
Vector3 SceneMember::worldScale() const { return _host->worldTransform().scale; }
float SceneMember::localRotation() const { return _host->_localRotation; }

void SceneMember::setPosition(Vector3 position) {
  setLocalPosition(_host->_parent ? _host->_parent->InverseTransformPoint(position) : position);
}

void SceneMember::setX(float x) { setPosition({x, y(), z()}); }
void SceneMember::setY(float y) { setPosition({x(), y, z()}); }
void SceneMember::setZ(float z) { setPosition({x(), y(), z}); }

void SceneMember::setRotation(float degrees) {
  if (!_host->_parent) return setLocalRotation(degrees);
  const WorldTransform& parent = _host->_parent->worldTransform();
  // A parent mirrored on one axis turns its children the other way. With the parent at 30 degrees
  // and scale (-1, 1), a world rotation of 50 is stored as (50 - 30) * -1 = -20.
  setLocalRotation((degrees - parent.rotation) * Mathf::Sign(parent.scale.x * parent.scale.y));
}

void SceneMember::setLocalPosition(Vector3 position) {
  if (std::exchange(_host->_localPosition, position) != position) _host->TransformChanged();
}

void SceneMember::setLocalRotation(float degrees) {
  if (std::exchange(_host->_localRotation, degrees) != degrees) _host->TransformChanged();
}

void SceneMember::setLocalScale(Vector3 scale) {
  if (std::exchange(_host->_localScale, scale) != scale) _host->TransformChanged();
}

void SceneMember::setLocalScaleX(float x) { setLocalScale({x, localScale().y, localScale().z}); }

Vector3 SceneMember::TransformPoint(Vector3 local) const { return _host->worldTransform().Apply(local); }

// Solves offset = x * xAxis + y * yAxis by determinants. With position (1, 1) and axes (2, 0) and
// (0, 4), the world point (5, 9) has offset (4, 8) and area 8, which gives (2, 2).
Vector3 SceneMember::InverseTransformPoint(Vector3 world) const {
  const WorldTransform& own = _host->worldTransform();
  const Vector3 offset = world - own.position;
  const float depth = own.scale.z == 0.f ? 0.f : offset.z / own.scale.z;
  const float area = own.xAxis.x * own.yAxis.y - own.xAxis.y * own.yAxis.x;
  // Axes that are flat or parallel have no inverse. The result is then the local origin instead of
  // a division by zero.
  if (area == 0.f) return {0.f, 0.f, depth};
  return {(offset.x * own.yAxis.y - offset.y * own.yAxis.x) / area,
          (offset.y * own.xAxis.x - offset.x * own.xAxis.y) / area, depth};
}

Ref<SceneObject> SceneMember::FindChild(std::string_view path) const {
  const size_t slash = path.find('/');
  for (const Ref<SceneObject>& child : _host->_children) {
    // Without a slash, substr takes the whole path, so the last name needs no special case.
    if (child->_name != path.substr(0, slash)) continue;
    if (slash == path.npos) return child;
    // When the rest of the path is not under this child, the search goes on with siblings of the
    // same name.
    if (const Ref<SceneObject> found = child->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

Ref<Component> SceneMember::AddComponent(const TypeInfo& type) {
  // Held here until it proves to be a component, so the throw below frees an object of another
  // type.
  std::unique_ptr<Object> made(type.createObject ? type.createObject() : nullptr);
  const Ref<Component> component = dynamic_cast<Component*>(made.get());
  if (!component) throw TracedError(Format("{0} is not a component that can be made", type.name));
  Attach(static_cast<Component*>(made.release()));
  return component;
}

void SceneMember::Attach(Component* component) {
  _host->Adopt(component);
  // On an active object OnCreate and OnEnable run before this returns, so the handle that
  // AddComponent gives back is null if one of them destroyed the component.
  Lifecycle::Refresh(*component);
}

// Goes depth first, own components before relatives, until found returns true. The callback must
// not add or remove components or children here, as the loops hold iterators into those lists. The
// starting object itself is searched even if it is inactive.
bool SceneMember::Search(TypeQuery& query, Scope scope, bool includeInactive, FunctionRef<bool(Handle)> found) const {
  for (const Ref<Component>& component : _host->_components) {
    const Handle match = query.Match(*component);
    if (match && found(match)) return true;
  }
  if (scope == Scope::Children) {
    for (const Ref<SceneObject>& child : _host->_children) {
      // An inactive child hides its whole subtree, whatever the switches below it say.
      if ((includeInactive || child->_activeSelf) && child->Search(query, scope, includeInactive, found)) return true;
    }
  } else if (scope == Scope::Parents) {
    // Upwards an inactive ancestor is only stepped over, and the ones above it are still searched.
    const SceneObject* ancestor = _host->_parent;
    while (ancestor && !includeInactive && !ancestor->_activeSelf) ancestor = ancestor->_parent;
    return ancestor && ancestor->Search(query, scope, includeInactive, found);
  }
  return false;
}

Handle SceneMember::First(TypeQuery& query, Scope scope, bool includeInactive) const {
  Handle first;
  // The assignment yields the match, which converts to true and so ends the search at the first
  // one.
  Search(query, scope, includeInactive, [&](Handle match) { return bool(first = match); });
  return first;
}
