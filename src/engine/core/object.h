#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

class Object;
class SceneObject;
class TypeInfo;

/// What every Ref is underneath: a slot of the object table and the generation that its target had there.
class Handle {
 public:
  Handle() = default;
  /// `view` is the target seen as the type that the Ref points at.
  Handle(const Object* target, void* view);

  /// Whether the target exists. A handle to a destroyed object reads as none.
  explicit operator bool() const { return _slot != 0 && _slots[_slot].generation == _generation; }
  /// Whether it was given a target, alive or not.
  bool wasSet() const { return _slot != 0; }
  Object* target() const { return *this ? _slots[_slot].object : nullptr; }
  /// The same for all handles to one object, also after its death.
  uint64_t identity() const { return uint64_t{_generation} << 32 | _slot; }

 protected:
  [[noreturn]] void ThrowNullReference() const;

  void* _view = nullptr;
  uint32_t _slot = 0;
  uint32_t _generation = 0;

 private:
  friend class Object;
  struct Slot {
    Object* object;
    uint32_t generation;
    uint32_t nextFree;
  };
  static Slot* _slots;
};

/// Anything that a Ref can point at: scene objects, components, scenes and assets.
class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  /// Positive, and never used twice in a run.
  int instanceId() const { return _instanceId; }
  virtual const std::string& name() const = 0;
  /// The field table of the object's own class.
  const TypeInfo& typeInfo() const;

  /// Calls `visit` for every living object, in no meaningful order.
  static void ForEachAlive(const std::function<void(Object&)>& visit);

 protected:
  /// Makes every handle to this object read as none, ahead of the memory being freed.
  void KillHandles();

 private:
  friend class Handle;
  uint32_t _slot;
  uint32_t _generation;
  int _instanceId;
};

inline Handle::Handle(const Object* target, void* view) : _view(view) {
  if (!target) return;
  _slot = target->_slot;
  _generation = target->_generation;
}

/// The way to hold an object that somebody else owns. Using an empty or dead one throws, which the enclosing callback
/// logs as a fault. `T` may be an interface, and may be incomplete wherever the Ref is only stored, tested or compared.
template <class T>
class Ref : public Handle {
 public:
  using Target = T;

  Ref() = default;
  Ref(std::nullptr_t) {}

  template <class U>
    requires std::is_convertible_v<std::remove_const_t<U>*, T*>
  Ref(U* pointer) : Handle(AsObject(pointer), static_cast<T*>(const_cast<std::remove_const_t<U>*>(pointer))) {}

  template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
  Ref(const Ref<U>& other) : Handle(other) {
    _view = static_cast<T*>(other.get());
  }

  /// For a handle whose view is known to be a `T`.
  static Ref FromHandle(const Handle& handle) {
    Ref ref;
    static_cast<Handle&>(ref) = handle;
    return ref;
  }

  /// Null when empty or dead. For use on the spot: never store the pointer or hold it across a wait.
  T* get() const { return *this ? static_cast<T*>(_view) : nullptr; }
  T* operator->() const {
    if (!*this) ThrowNullReference();
    return static_cast<T*>(_view);
  }
  T& operator*() const { return *operator->(); }

  /// The same object as another class or interface; none when it is not one.
  template <class U>
  Ref<U> As() const {
    U* view = dynamic_cast<U*>(target());
    return view ? Ref<U>::FromHandle(Handle(target(), view)) : Ref<U>();
  }
  template <class U>
  bool Is() const {
    return dynamic_cast<U*>(target()) != nullptr;
  }

  bool operator==(std::nullptr_t) const { return !*this; }
  template <class U>
  bool operator==(const Ref<U>& other) const {
    static_assert(comparableWith<U>, "A component is never its own object: compare with its object()");
    return identity() == other.identity();
  }
  template <class U>
  bool operator==(const U* pointer) const {
    static_assert(comparableWith<U>, "A component is never its own object: compare with its object()");
    return target() == AsObject(pointer);
  }

 private:
  template <class U>
  static constexpr bool comparableWith = std::is_same_v<T, SceneObject> == std::is_same_v<U, SceneObject> ||
                                         std::is_same_v<T, Object> || std::is_same_v<U, Object>;

  template <class U>
  static const Object* AsObject(const U* pointer) {
    return dynamic_cast<const Object*>(pointer);
  }
};

template <class T>
Ref(T*) -> Ref<std::remove_const_t<T>>;

template <class T>
struct std::hash<Ref<T>> {
  size_t operator()(const Ref<T>& ref) const noexcept { return ref.identity(); }
};
