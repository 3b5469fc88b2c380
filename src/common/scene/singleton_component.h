#pragma once

#include "engine/engine.h"

/// The base of a component that exists once. `T` is the component's class, and `I` the interface that it is handed out
/// as. A class that overrides OnCreate or OnDestroy calls these first. Its field table names Component as its base.
template <class T, class I = T>
class SingletonComponent : public Component {
 public:
  /// The instance that was created last. Until there is one, every call searches the scenes.
  static Ref<I> Inst() {
    if (!_instance) _instance = Scenes::FindComponent<T>();
    return _instance;
  }
  /// Never searches.
  static bool InstExists() { return bool(_instance); }

  void OnCreate() override { BecomeInstance(); }
  /// Whichever instance was registered, the next call to Inst searches again.
  void OnDestroy() override { _instance = nullptr; }

 protected:
  void BecomeInstance() { _instance = static_cast<T*>(this); }

 private:
  friend T;
  template <class, class>
  friend class SerialisableSingletonComponent;
  SingletonComponent() = default;

  static inline Ref<T> _instance;
};
