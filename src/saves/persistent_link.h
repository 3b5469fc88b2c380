#pragma once

#include "engine/engine.h"

/// A saved reference to another object of the island. Make it inside RetrieveData and follow it inside ApplyData: the
/// ids mean nothing at other times.
struct PersistentLink {
  PersistentLink() = default;
  /// From an object or any of its components. The link is empty when that object will not be in the save.
  template <class T>
  PersistentLink(const Ref<T>& target) : linkedObjectID(IdOf(target.target())) {}

  bool IsNotNull() const { return !linkedObjectID.empty(); }

  /// None for an empty link, and for one to an object that has decayed or is missing.
  Ref<SceneObject> Get() const;
  template <class T>
  Ref<T> GetComponent() const {
    const Ref<SceneObject> linked = Get();
    return linked ? linked->GetComponent<T>() : nullptr;
  }

  std::string linkedObjectID;

 private:
  static std::string IdOf(const Object* target);
};
