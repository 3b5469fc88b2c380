#pragma once

#include <algorithm>
#include <string>
#include <string_view>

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

}  // namespace DynamicPropertyX

template <class T>
class DynamicProperty {
 public:
  DynamicProperty() = default;

  /// When the local is missing, or of another type, a required property throws and any other has no accessors.
  DynamicProperty(ISkein<> routine, std::string_view fieldName, bool required = true) : _obj(std::move(routine)) {
    Panic::DynamicProperty::ValidateDynamicProperty(_obj.get(), fieldName, -1);
    for (const SkeinDynamicSupport::FieldInfo& local : _obj->support().locals) {
      if (local.name == fieldName && *local.type == typeid(T)) Bind(local);
    }
    if (required && !_field)
      Panic::Throw("'{0}' has no local {1} {2}!", *_obj, Routine::Detail::NameOfType<T>(), fieldName);
  }

  DynamicProperty(ISkein<> routine, int paramIndex) : _obj(std::move(routine)) {
    Panic::DynamicProperty::ValidateDynamicProperty(_obj.get(), {}, paramIndex);
    Panic::DynamicProperty::ValidateFieldIndex(*_obj, paramIndex, typeid(T), Routine::Detail::NameOfType<T>());
    Bind(_obj->support().slots[paramIndex]);
  }

  /// Bound to a routine, whether or not the field was found.
  explicit operator bool() const { return bool(_obj); }
  bool hasAccessors() const { return _field != nullptr; }

  T Get() const { return Field(); }
  void Set(T value) const { Field() = std::move(value); }

 private:
  void Bind(const SkeinDynamicSupport::FieldInfo& field) { _field = static_cast<T*>(field.address(_obj->iterator())); }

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
