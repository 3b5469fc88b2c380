#pragma once

#include "engine/engine.h"

/// Something that a steed leaves on the ground and keeps count of: a fire, a barrier or a trap.
class ManualAttackObject : public Component {
 public:
  enum class Type { Fire, Barrier, Trap };

  Type type = Type::Fire;

  Event<Ref<ManualAttackObject>> OnDespawn;

  /// Ends the object in its own manner.
  virtual void Despawn(Ref<SceneObject> /*killer*/) {}
  void DespawnImmediately();

  void OnDisable() override { OnDespawn(this); }
};
