#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "reflection/serializer/binary_stream.h"

/// The objects that an object graph holds by reference: shared records, boxed values and the reflected type and field
/// objects. Texts are shared by value, everything else by identity unless its class defines equality.
namespace Serial {

class Shared : public std::enable_shared_from_this<Shared> {
 public:
  virtual ~Shared() = default;
  /// A class that defines value equality overrides both; equal objects then share one record in a stream.
  virtual bool Equals(const Shared& other) const { return this == &other; }
  virtual size_t Hash() const { return std::hash<const void*>{}(this); }
};

namespace Detail {
using ShareFunction = bool (*)(void* holder, const std::shared_ptr<Shared>& target);
void RegisterShare(const TypeInfo& holder, ShareFunction share);
/// Points a Ptr field at `target`; false when the Ptr cannot hold it.
bool Share(const TypeInfo& holder, void* address, const std::shared_ptr<Shared>& target);
bool IsPtr(const TypeInfo& holder);

template <class P>
void DescribePtr(TypeInfo& table) {
  using T = typename P::element_type;
  table.kind = TypeInfo::Kind::Holder;
  table.element = &TypeOf<T>();
  table.held = [](const void* address) -> TypeInfo::Instance {
    T* value = static_cast<const P*>(address)->get();
    if (!value) return {};
    return {&TypeInfo::Entry(typeid(*value)), dynamic_cast<void*>(value)};
  };
  table.hold = [](void* address, void* element) {
    P& holder = *static_cast<P*>(address);
    T* value = static_cast<T*>(element);
    if (!value) {
      holder.reset();
    } else if (auto owned = value->weak_from_this().lock()) {
      holder = std::shared_ptr<T>(owned, value);
    } else {
      holder = std::shared_ptr<T>(value);
    }
  };
  RegisterShare(table, [](void* address, const std::shared_ptr<Shared>& target) {
    if (!target) {
      static_cast<P*>(address)->reset();
      return true;
    }
    auto typed = std::dynamic_pointer_cast<T>(target);
    if (!typed) return false;
    *static_cast<P*>(address) = std::move(typed);
    return true;
  });
}
}  // namespace Detail

/// A shared reference inside a graph. Unlike a plain shared_ptr, a stream can point two of them at one object.
template <class T>
class Ptr {
 public:
  using element_type = T;

  Ptr() = default;
  Ptr(std::nullptr_t) {}
  Ptr(std::shared_ptr<T> pointer) : _pointer(std::move(pointer)) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ptr(const Ptr<U>& other) : _pointer(other.shared()) {}

  T* get() const { return _pointer.get(); }
  T* operator->() const { return _pointer.get(); }
  T& operator*() const { return *_pointer; }
  explicit operator bool() const { return _pointer != nullptr; }
  void reset() { _pointer.reset(); }
  const std::shared_ptr<T>& shared() const { return _pointer; }
  template <class U>
  bool operator==(const Ptr<U>& other) const {
    return get() == other.get();
  }
  bool operator==(std::nullptr_t) const { return !_pointer; }

  REFLECT_INLINE(Ptr) { Detail::DescribePtr<Self>(table); }

 private:
  std::shared_ptr<T> _pointer;
};

template <class T, class... Args>
Ptr<T> Make(Args&&... args) {
  return Ptr<T>(std::make_shared<T>(std::forward<Args>(args)...));
}

/// A value of any type held where an object is expected: a number, an enumeration, a structure, a text or a list.
class Boxed : public Shared {
 public:
  explicit Boxed(const TypeInfo& type) : _type(&type), _value(type) {}
  template <class V>
  static Ptr<Boxed> Of(const V& value) {
    auto box = std::make_shared<Boxed>(TypeOf<V>());
    box->template As<V>() = value;
    return box;
  }

  const TypeInfo& valueType() const { return *_type; }
  void* value() const { return _value.get(); }
  template <class V>
  V& As() const {
    if (_type != &TypeOf<V>()) throw std::bad_cast();
    return *static_cast<V*>(_value.get());
  }

 private:
  const TypeInfo* _type;
  AnyValue _value;
};

/// A type as a value of a graph.
struct TypeRef : Shared {
  const TypeInfo* type = nullptr;
};

/// A field as a value of a graph.
struct FieldRef : Shared {
  const TypeInfo* owner = nullptr;
  const FieldInfo* field = nullptr;
};

/// Empties every Ptr inside the value, so that objects that point at each other can go.
void BreakLinks(const TypeInfo& type, void* value);
void BreakLinks(Shared& object);

/// Owns every object read from a stream. Letting it go breaks the links between them, cycles included; Release hands
/// the root over instead, and the caller then owns the graph as it stands.
template <class T>
class Graph {
 public:
  Graph() = default;
  Graph(Ptr<T> root, std::vector<std::shared_ptr<Shared>> objects)
      : _root(std::move(root)), _objects(std::move(objects)) {}
  Graph(Graph&&) = default;
  Graph& operator=(Graph&& other) {
    Clear();
    _root = std::move(other._root);
    _objects = std::move(other._objects);
    return *this;
  }
  ~Graph() { Clear(); }

  const Ptr<T>& root() const { return _root; }
  T* get() const { return _root.get(); }
  T* operator->() const { return _root.get(); }
  T& operator*() const { return *_root; }
  explicit operator bool() const { return static_cast<bool>(_root); }
  const std::vector<std::shared_ptr<Shared>>& objects() const { return _objects; }

  Ptr<T> Release() {
    _objects.clear();
    return std::move(_root);
  }

 private:
  void Clear() {
    for (const auto& object : _objects) BreakLinks(*object);
    _objects.clear();
    _root.reset();
  }

  Ptr<T> _root;
  std::vector<std::shared_ptr<Shared>> _objects;
};

}  // namespace Serial
