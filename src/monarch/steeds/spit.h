#pragma once

#include "engine/engine.h"

/// Says what kind of thing a steed has spat.
class Spit : public Component {
 public:
  enum class Type { Fire, Barrier, Trap };

  Type type = Type::Fire;

  virtual void Despawn(Ref<SceneObject> /*killer*/) {}
  void DespawnImmediately();
};

/// Switches off spit that lands in the sea beyond the beach.
class SpitDisable : public Component {
 public:
  void OnEnable() override;

 private:
  Task DisableSpit();
};
