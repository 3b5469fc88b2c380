#pragma once

#include <typeindex>

#include "engine/engine.h"

/// A component that hands its state over when a PayableUpgrade replaces its object.
class IUpgradeable {
 public:
  /// The new object must have a component that answers the same.
  virtual std::type_index GetUpgradeableType() const = 0;
  /// Called on the old component, and then OnUpgraded on the new one.
  virtual void ApplyUpgradeData(Ref<SceneObject> newObject) = 0;
  virtual void OnUpgraded() {}

 protected:
  virtual ~IUpgradeable() = default;
};
