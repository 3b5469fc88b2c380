#pragma once

#include "economy/payable.h"
#include "economy/payable_manager.h"
#include "units/little_world.h"

/// The little world, with a payable registry, and a payable that does nothing but stand where it is put.
class EconomyWorld : public LittleWorld {
 public:
  EconomyWorld() {
    const Ref<SceneObject> registry = ::Spawn("{extends: Prefabs/Managers/PayableManager}");
    registry->SetParent(managers);
    Managers::Inst()->payables = registry->GetComponent<PayableManager>();
  }

  /// A template of the game, written in place and placed on the ground at `x`.
  template <class T>
  static Ref<T> Place(std::string_view yaml, float x) {
    const Ref<SceneObject> object = ::Spawn(yaml);
    object->setPosition({x, 0.875f, 0.f});
    Managers::Inst()->payables->SortNow();
    return object->GetComponent<T>();
  }
};

/// Stands in the way, and can be paid whenever its price is met.
class StallPayable : public Payable {
 public:
  void Pay() override {}
};
