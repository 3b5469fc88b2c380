#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "routine/core/panic.h"
#include "routine/support/declaration.h"

/// Reads and writes one local or argument of a running routine, chosen at run time. A local can be reached once the
/// routine's declaration names it with `Local`.
namespace DynamicPropertyX {

/// The name of a made accessor: the type's full name with '.' as '+', then "+get_" or "+set_", then the field's name.
inline std::string GetDynamicGetSetName(std::string_view declaringType, std::string_view fieldName, bool getter) {
  std::string name(declaringType);
  std::ranges::replace(name, '.', '+');
  return name + (getter ? "+get_" : "+set_") + std::string(fieldName);
}

/// The same for an argument, by its position.
inline std::string GetDynamicGetSetName(std::string_view declaringType, int paramIdx, bool getter) {
  return GetDynamicGetSetName(declaringType, "$P" + std::to_string(paramIdx), getter);
}

/// The plain name of a local that a field holds in the form "<name>__...", as an older routine compiler wrote them;
/// none for any other field, and so for every local of ours.
inline std::optional<std::string> GetLocalVarName(const SkeinDynamicSupport::FieldInfo& field) {
  const size_t marker = field.name.find(">__");
  if (marker == std::string::npos || marker < 1) return std::nullopt;
  return field.name.substr(1, marker - 1);
}

/// The same for a field of a routine's state object, by its local's plain name when it has one.
inline std::string GetDynamicGetSetName(const SkeinDynamicSupport::IServer& declaring,
                                        const SkeinDynamicSupport::FieldInfo& field, bool getter) {
  return GetDynamicGetSetName(declaring.fullName(), GetLocalVarName(field).value_or(field.name), getter);
}

}  // namespace DynamicPropertyX

template <class T>
class DynamicProperty {
 public:
  DynamicProperty() = default;

  /// When the local is missing, or of another type, a required property throws and any other has no accessors.
  DynamicProperty(ISkein<> routine, std::string_view fieldName, bool required = true) : _obj(std::move(routine)) {
    Panic::DynamicProperty::ValidateDynamicProperty(_obj.get(), fieldName, -1);
    const auto& locals = _obj->support().locals;
    if (const std::optional<size_t> local = FindLocal(_obj->support(), fieldName)) Bind(locals.at(*local));
    if (required && !_field)
      Panic::Throw("'{0}' has no local {1} {2}!", *_obj, Routine::Detail::NameOfType<T>(), fieldName);
  }

  /// An argument by its position. When there is no argument of type T there, a required property throws and any
  /// other has no accessors.
  DynamicProperty(ISkein<> routine, int paramIndex, bool required = true) : _obj(std::move(routine)) {
    if (!_obj || required) Panic::DynamicProperty::ValidateDynamicProperty(_obj.get(), {}, paramIndex);
    const auto& slots = _obj->support().slots;
    if (required) {
      Panic::DynamicProperty::ValidateFieldIndex(*_obj, paramIndex, typeid(T), Routine::Detail::NameOfType<T>());
    } else if (paramIndex < 0 || paramIndex >= std::ssize(slots) || *slots[paramIndex].type != typeid(T)) {
      return;
    }
    Bind(slots[paramIndex]);
  }

  /// Bound to a routine, whether or not the field was found.
  explicit operator bool() const { return bool(_obj); }
  bool hasAccessors() const { return _field != nullptr; }

  T Get() const { return Field(); }
  void Set(T value) const { Field() = std::move(value); }

 private:
  /// Which field a name leads to, looked up once per state-object type and name (a miss is kept too).
  struct Key {
    std::type_index type;
    std::string name;
    int index = 0;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const {
      return key.type.hash_code() ^ (std::hash<std::string>()(key.name) << 1) ^ static_cast<size_t>(key.index);
    }
  };
  static constexpr size_t CacheCapacity = 100;

  static std::unordered_map<Key, std::optional<size_t>, KeyHash>& Cache() {
    static auto& cache = []() -> auto& {
      auto& made = *new std::unordered_map<Key, std::optional<size_t>, KeyHash>;
      made.reserve(CacheCapacity);
      return made;
    }();
    return cache;
  }

  static std::optional<size_t> FindLocal(const SkeinDynamicSupport::IServer& support, std::string_view fieldName) {
    Key key{support.iteratorType, std::string(fieldName)};
    if (const auto cached = Cache().find(key); cached != Cache().end()) return cached->second;
    std::optional<size_t> found;
    for (size_t local = 0; local < support.locals.size() && !found; ++local) {
      if (support.locals[local].name == fieldName && *support.locals[local].type == typeid(T)) found = local;
    }
    return Cache().emplace(std::move(key), found).first->second;
  }

  void Bind(const SkeinDynamicSupport::FieldInfo& field) {
    _field = field.address ? static_cast<T*>(field.address(_obj->iterator())) : nullptr;
  }

  T& Field() const {
    if (!_field) Panic::Throw("Used a DynamicProperty that has no accessors!");
    return *_field;
  }

  ISkein<> _obj;
  T* _field = nullptr;
};

template <class T>
DynamicProperty<T> Skein::GetLocalVar(std::string_view name, bool required) {
  return {ISkein<>(this), name, required};
}

namespace DynamicPropertyX {

template <class T>
DynamicProperty<T> GetDynamicProperty(ISkein<> routine, std::string_view fieldName, bool required = true) {
  return {std::move(routine), fieldName, required};
}

template <class T>
DynamicProperty<T> GetDynamicProperty(ISkein<> routine, int paramIndex, bool required = true) {
  return {std::move(routine), paramIndex, required};
}

}  // namespace DynamicPropertyX
