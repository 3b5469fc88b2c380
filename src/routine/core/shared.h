#pragma once

#include <concepts>
#include <cstddef>
#include <utility>

namespace Routine {

/// Base of what `Shared` can hold. The count is not atomic, since routines live on the main thread and every resume
/// copies several handles.
class Counted {
 public:
  Counted() = default;
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
  virtual ~Counted() = default;

 private:
  template <class T>
  friend class Shared;

  int _holders = 0;
};

[[noreturn]] void ThrowEmptyHandle();

/// Shared ownership of an object made with `new`. Using an empty handle throws.
template <class T>
class Shared {
 public:
  Shared() = default;
  Shared(std::nullptr_t) {}
  explicit Shared(T* object) : _object(object) { Retain(); }
  Shared(const Shared& other) : _object(other._object) { Retain(); }
  Shared(Shared&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}

  template <class Derived>
    requires(!std::same_as<Derived, T> && std::derived_from<Derived, T>)
  Shared(const Shared<Derived>& other) : Shared(other.get()) {}

  ~Shared() {
    if (_object && --_object->_holders == 0) delete _object;
  }

  Shared& operator=(Shared other) noexcept {
    std::swap(_object, other._object);
    return *this;
  }

  T* get() const { return static_cast<T*>(_object); }
  T& operator*() const { return *operator->(); }
  T* operator->() const {
    if (!_object) ThrowEmptyHandle();
    return get();
  }

  explicit operator bool() const { return _object != nullptr; }
  bool operator==(const Shared&) const = default;

 private:
  void Retain() {
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDelete): it cannot see the holders that keep the count above zero
    if (_object) ++_object->_holders;
  }

  Counted* _object = nullptr;
};

}  // namespace Routine
