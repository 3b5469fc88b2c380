#pragma once

#include <optional>

#include "engine/scene/component.h"

/// Where an object's own space lies in the world.
struct WorldTransform {
  Vector2 xAxis{1.f, 0.f};
  Vector2 yAxis{0.f, 1.f};
  Vector3 position;
  Vector3 scale{1.f};
  float rotation = 0.f;

  Vector3 Apply(Vector3 local) const {
    return position + Vector3(xAxis * local.x + yAxis * local.y, scale.z * local.z);
  }
};

/// A thing in a scene: a name, a place, components and children. A *template* is an object outside every scene, loaded
/// from content to be cloned; its hooks never run.
class SceneObject final : public SceneMember {
 public:
  /// A new, empty and active object, under `parent` or at the root of the active scene.
  static Ref<SceneObject> Create(std::string name, Ref<SceneObject> parent = nullptr);
  ~SceneObject() override;

  /// The components' enable or disable hooks run before this returns.
  void SetActive(bool active);

  /// Moves the object to the end of `parent`'s children, or of its scene's roots.
  void SetParent(Ref<SceneObject> parent, bool keepWorldPosition = true);
  Ref<SceneObject> root() const;
  /// True for the object itself too.
  bool IsChildOf(Ref<SceneObject> ancestor) const;
  /// Copy the list to reparent or destroy children at once while walking it.
  const std::vector<Ref<SceneObject>>& children() const { return _children; }
  int childCount() const { return static_cast<int>(_children.size()); }
  Ref<SceneObject> GetChild(int index) const { return _children.at(index); }
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  /// The names from the root down, joined by slashes.
  std::string hierarchyPath() const;
  /// Visits the object and all below it, depth first. The hierarchy must not change meanwhile.
  void ForEachInHierarchy(FunctionRef<void(SceneObject&)> visit);

  const std::vector<Ref<Component>>& components() const { return _components; }
  using SceneMember::GetComponent;
  /// The first component of that class or one derived from it.
  Ref<Component> GetComponent(const TypeInfo& type) const;

  const WorldTransform& worldTransform() const {
    if (_worldIsStale) RefreshWorldTransform();
    return _world;
  }

  bool isTemplate() const { return _scene == nullptr; }
  /// Its destruction has begun, and it goes inactive for good.
  bool isDying() const { return _dying; }
  /// The resource path of the template that this object is, extends or was cloned from; else empty.
  const std::string& resourcePath() const { return _resourcePath; }

 private:
  friend class ContactReporter;
  friend class Lifecycle;
  friend class ObjectBuilder;
  friend class Scenes;
  friend class SceneMember;

  explicit SceneObject(std::string name);

  /// Takes a component over, without running its hooks.
  void Adopt(Component* component);
  /// Enters the object under `parent`, or among the roots of `scene`, without running any hooks.
  void Link(SceneObject* parent, Scene* scene);
  void Unlink();
  std::vector<Ref<SceneObject>>* siblings() const;
  void TransformChanged();
  void RefreshWorldTransform() const;

  std::string _name;
  std::string _tag = "Untagged";
  std::string _resourcePath;
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = false;
  bool _dying = false;

  Vector3 _localPosition;
  float _localRotation = 0.f;
  Vector3 _localScale{1.f};
  mutable WorldTransform _world;
  mutable bool _worldIsStale = true;

  Scene* _scene = nullptr;
  SceneObject* _parent = nullptr;
  std::vector<Ref<SceneObject>> _children;  // owned
  std::vector<Ref<Component>> _components;  // owned
  /// Those of the components that override OnTransformChanged, in their order, so that a move asks no other.
  std::vector<Component*> _transformWatchers;
  /// A component that overrides a trigger or collision hook, with its hooks at hand: a crowd's contacts are many, and
  /// the components lie apart.
  struct ContactListener {
    Component* component;
    uint16_t hooks;
    bool Overrides(Component::Hook hook) const { return (hooks >> static_cast<int>(hook) & 1) != 0; }
  };
  /// In their order.
  std::vector<ContactListener> _contactListeners;
};

inline Ref<SceneObject> SceneMember::object() const { return _host; }
inline const std::string& SceneMember::tag() const { return _host->_tag; }
inline int SceneMember::layer() const { return _host->_layer; }
inline bool SceneMember::activeSelf() const { return _host->_activeSelf; }
inline bool SceneMember::activeInHierarchy() const { return _host->_activeInHierarchy; }
inline Vector3 SceneMember::position() const { return _host->worldTransform().position; }
inline Vector3 SceneMember::localPosition() const { return _host->_localPosition; }
inline Vector3 SceneMember::localScale() const { return _host->_localScale; }
inline Ref<SceneObject> SceneMember::parent() const { return _host->_parent; }

/// Where a clone goes. What is left out is taken from the original's own local values.
struct Placement {
  Ref<SceneObject> parent{};          ///< None: the root of the active scene.
  std::optional<Vector3> position{};  ///< In the world.
  std::optional<float> rotation{};    ///< In the world.
  std::optional<bool> active{};       ///< False lets the caller set the clone up before any of its hooks run.
};

/// Clones a template or a live object with all below it. Declared fields are copied, and references to the inside of
/// the original lead to the inside of the clone. It keeps the original's name.
Ref<SceneObject> InstantiateObject(Ref<SceneObject> original, const Placement& placement);
Ref<Component> InstantiateComponent(Ref<Component> original, const Placement& placement);

/// Clones an object, or a component's whole object, and answers the counterpart of `original`.
template <class T>
Ref<T> Instantiate(Ref<T> original, const Placement& placement = {}) {
  if constexpr (std::is_same_v<T, SceneObject>) {
    return InstantiateObject(original, placement);
  } else {
    return InstantiateComponent(original.template As<Component>(), placement).template As<T>();
  }
}
template <class T>
Ref<T> Instantiate(Ref<T> original, Ref<SceneObject> parent) {
  return Instantiate(original, Placement{parent});
}
template <class T>
Ref<T> Instantiate(Ref<T> original, Vector3 position, float rotation = 0.f, Ref<SceneObject> parent = nullptr) {
  return Instantiate(original, Placement{parent, position, rotation});
}

/// Destroys an object, a component or an asset made at run time: at the end of this frame, or of the frame in which
/// `delay` seconds of game time have passed. None is ignored.
void Destroy(Ref<Object> target, float delay = 0.f);
/// Runs the hooks and kills the handles now. The memory lasts to the frame's end, so a callback may destroy itself.
void DestroyImmediate(Ref<Object> target);
