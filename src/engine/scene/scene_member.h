#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/function_ref.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class Component;
class Scene;
class TypeInfo;

/// Tells which components are of some class or interface, and remembers the answer for each component class.
class TypeQuery {
 public:
  template <class T>
  static TypeQuery& For() {
    static TypeQuery query([](Object* object) -> void* { return dynamic_cast<T*>(object); });
    return query;
  }

  explicit TypeQuery(void* (*view)(Object*)) : _view(view) {}
  /// A handle to the component as the wanted type, or an empty one.
  Handle Match(Component& component);

 private:
  void* (*_view)(Object*);
  std::vector<int32_t> _offsetByClass;
};

/// What a scene object and its components have in common: each can be asked where the object is and what is on it.
class SceneMember : public Object {
 public:
  /// The scene object itself, or the one that the component sits on.
  Ref<SceneObject> object() const;
  const std::string& name() const override;
  void setName(std::string name);
  Ref<Scene> scene() const;

  const std::string& tag() const;
  void setTag(std::string_view tag);
  bool CompareTag(std::string_view tag) const { return this->tag() == tag; }
  int layer() const;
  void setLayer(int layer);

  /// The object's own switch; it is active in the hierarchy when all its ancestors' are on too.
  bool activeSelf() const;
  bool activeInHierarchy() const;

  // The place in the world. Larger z is farther away; rotations are degrees anticlockwise; x scale -1 faces left.
  Vector3 position() const;
  float x() const { return position().x; }
  float y() const { return position().y; }
  float z() const { return position().z; }
  float rotation() const;
  Vector3 worldScale() const;
  void setPosition(Vector3 position);
  void setX(float x);
  void setY(float y);
  void setZ(float z);
  void setRotation(float degrees);
  void Translate(Vector3 offset) { setPosition(position() + offset); }

  // The place relative to the parent.
  Vector3 localPosition() const;
  float localRotation() const;
  Vector3 localScale() const;
  void setLocalPosition(Vector3 position);
  void setLocalRotation(float degrees);
  void setLocalScale(Vector3 scale);
  void setLocalScaleX(float x);

  /// From the object's own space to the world, and back.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  Ref<SceneObject> parent() const;
  /// The descendant at a path of names such as "Body/Lantern", active or not.
  Ref<SceneObject> FindChild(std::string_view path) const;

  // Searches by class or interface. They go through components in order and through children depth first, and start
  // with the object itself.
  template <class T>
  Ref<T> GetComponent() const {
    return Ref<T>::FromHandle(First(TypeQuery::For<T>(), Scope::Self, true));
  }
  template <class T>
  Ref<T> GetComponentInChildren(bool includeInactive = false) const {
    return Ref<T>::FromHandle(First(TypeQuery::For<T>(), Scope::Children, includeInactive));
  }
  template <class T>
  Ref<T> GetComponentInParent(bool includeInactive = false) const {
    return Ref<T>::FromHandle(First(TypeQuery::For<T>(), Scope::Parents, includeInactive));
  }
  template <class T>
  std::vector<Ref<T>> GetComponents() const {
    return Every<T>(Scope::Self, true);
  }
  template <class T>
  std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
    return Every<T>(Scope::Children, includeInactive);
  }
  template <class T>
  std::vector<Ref<T>> GetComponentsInParent(bool includeInactive = false) const {
    return Every<T>(Scope::Parents, includeInactive);
  }

  /// Adds a component. On an active object it is created and enabled before this returns.
  template <class T>
  Ref<T> AddComponent() {
    T* component = T::template Make<T>();
    const Ref<T> added = component;
    Attach(component);
    return added;
  }
  Ref<Component> AddComponent(const TypeInfo& type);

 protected:
  SceneObject* _host = nullptr;

 private:
  enum class Scope { Self, Children, Parents };

  /// Gives each match to `found` until that answers true.
  bool Search(TypeQuery& query, Scope scope, bool includeInactive, FunctionRef<bool(Handle)> found) const;
  Handle First(TypeQuery& query, Scope scope, bool includeInactive) const;
  template <class T>
  std::vector<Ref<T>> Every(Scope scope, bool includeInactive) const {
    std::vector<Ref<T>> all;
    Search(TypeQuery::For<T>(), scope, includeInactive, [&](Handle match) {
      all.push_back(Ref<T>::FromHandle(match));
      return false;
    });
    return all;
  }
  void Attach(Component* component);
};
