#pragma once

#include <array>

#include "engine/scene/scene_member.h"
#include "engine/scene/task.h"

class Collider;
struct Collision;

/// A piece of behaviour or data on a scene object. Each hook is a boundary: what it throws is logged as a fault.
class Component : public SceneMember {
 public:
  /// The activation order of the engine's own components, which are ready before any of the game's is created.
  static constexpr int deviceOrder = -1000;

  bool enabled() const { return _enabled; }
  /// OnEnable or OnDisable runs before this returns.
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const { return _enabled && activeInHierarchy(); }

  /// Runs `task` up to its first wait. On an inactive object it logs an error and starts nothing.
  TaskHandle StartTask(Task task, std::string_view name = {});
  /// A task may stop itself: it then ends at its next wait.
  void StopTask(TaskHandle task);
  void StopTask(std::string_view name);
  void StopAllTasks();

  /// Calls `action` after a delay in game time, even if the object is deactivated meanwhile.
  TaskHandle CallAfter(float seconds, std::function<void()> action, std::string_view name = {});
  TaskHandle CallRepeating(float firstAfter, float interval, std::function<void()> action, std::string_view name = {});
  /// Cancels the delayed calls of that name, or all.
  void CancelCalls(std::string_view name = {});

  /// Once, when the object is first active, even if this component is disabled.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  /// Once, before the first frame or physics step in which the component is enabled.
  virtual void OnStart() {}
  virtual void OnFixedUpdate() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnDisable() {}
  /// Only if OnCreate has run. Everything that is destroyed along with it can still be used here.
  virtual void OnDestroy() {}
  /// The object or one of its ancestors was given another parent.
  virtual void OnParentChanged() {}

  // From the devices. They reach disabled components too.
  virtual void OnTriggerEnter(Ref<Collider>) {}
  virtual void OnTriggerStay(Ref<Collider>) {}
  virtual void OnTriggerExit(Ref<Collider>) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}

  // For the devices.
  /// Among objects that become active together, components of a lower order are created and enabled first.
  virtual int activationOrder() const { return 0; }
  /// The object's world transform changed. It must only take note, not touch the scene.
  virtual void OnTransformChanged() {}
  virtual void OnLayerChanged() {}
  /// A clip has written to declared fields directly.
  virtual void OnFieldsChanged() {}

  /// The hooks that are called often enough for it to matter which classes override them.
  enum class Hook : uint8_t {
    FixedUpdate,
    Update,
    LateUpdate,
    Start,
    TransformChanged,
    Trigger,
    TriggerStay,
    Collision,
    CollisionStay,
    Visibility
  };
  bool Overrides(Hook hook) const { return (_hooks >> static_cast<int>(hook) & 1) != 0; }

  /// Makes a component that knows which hooks its class overrides. Use AddComponent.
  template <class T>
  static T* Make() {
    T* component = new T();
// A hook that `T` hides or makes private is one that it overrides.
#define OVERRIDES(method) !requires { requires std::is_same_v<decltype(&T::method), decltype(&Component::method)>; }
    static_cast<Component*>(component)->SetHooks(
        {OVERRIDES(OnFixedUpdate), OVERRIDES(OnUpdate), OVERRIDES(OnLateUpdate), OVERRIDES(OnStart),
         OVERRIDES(OnTransformChanged), OVERRIDES(OnTriggerEnter) || OVERRIDES(OnTriggerExit), OVERRIDES(OnTriggerStay),
         OVERRIDES(OnCollisionEnter) || OVERRIDES(OnCollisionExit), OVERRIDES(OnCollisionStay),
         OVERRIDES(OnBecameVisible) || OVERRIDES(OnBecameInvisible)});
#undef OVERRIDES
    return component;
  }

 private:
  friend class Lifecycle;
  friend class SceneObject;
  friend class TaskScheduler;
  friend class TypeQuery;

  void SetHooks(std::initializer_list<bool> overridden);

  struct Bookkeeping {
    std::vector<TaskHandle> tasks;
    std::array<int32_t, 3> placeInHookList{-1, -1, -1};
    uint16_t classIndex = 0;
    bool created = false;
    bool creating = false;  ///< Inside OnCreate, which an enable or disable must not interrupt.
    bool live = false;      ///< Between OnEnable and OnDisable.
    bool started = false;
    bool dying = false;
  };

  Bookkeeping _engineState;
  uint16_t _hooks = 0;
  bool _enabled = true;
};
