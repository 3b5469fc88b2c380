#pragma once

#include <span>

#include "engine/scene/scene_object.h"

/// Decides when each hook of a component runs, and when objects die. Internal to the engine.
class Lifecycle {
 public:
  /// Brings hierarchies in line with their active switches, and runs the hooks that follow from that.
  static void RefreshActivity(std::span<const Ref<SceneObject>> roots);
  static void RefreshActivity(Ref<SceneObject> root) { RefreshActivity({&root, 1}); }
  /// The same for one component that was just added.
  static void Refresh(Component& component);
  static void RefreshEnabled(Component& component);

  static void DestroyHierarchies(std::vector<Ref<SceneObject>> roots);
  static void DestroyComponent(Component& component);
  static void DestroyLater(Ref<Object> target, float delay);
  /// Keeps a dead object's memory until the frame's end.
  static void Bury(std::unique_ptr<Object> object);

  // The steps of a frame.
  static void RunStartHooks();
  static void RunHook(Component::Hook hook);
  static void DestroyDue();
  static void FreeTheDead();

 private:
  static void CollectChanged(SceneObject& object, bool parentIsActive);
  static void JoinHookLists(Component& component);
  static void LeaveHookLists(Component& component);
  static void RunDestroyHook(Component& component);
  static void Kill(SceneObject& object);
  static void Kill(Component& component);
};
