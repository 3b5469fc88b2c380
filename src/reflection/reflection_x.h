#pragma once

#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/enumerable.h"
#include "engine/engine.h"
#include "routine/support/descriptor.h"

/// Questions about types, answered from the field tables and the routine descriptors.
namespace ReflectionX {

/// One parameter of a routine, and the slot that holds it in the routine's state object.
struct OptionalFieldInfo {
  const std::type_info* type = nullptr;
  std::string name;
  const SkeinDynamicSupport::FieldInfo* info = nullptr;
};

// Only the bases that field tables name count, so interfaces do not.
inline bool IsTypeOrSubType(const TypeInfo& type1, const TypeInfo& type2) { return type1.IsA(type2); }
template <class T>
bool IsOfTypeOrSubType(const T& obj, const TypeInfo& type) {
  return obj.typeInfo().IsA(type);
}

/// Whether `T` is an instance of the class template, or derives from one.
template <class T, template <class...> class RawGeneric>
constexpr bool IsSubclassOfRawGeneric() {
  return requires(T* value) { []<class... Arguments>(const RawGeneric<Arguments...>*) {}(value); };
}

/// Inherited ones included. A name with a leading underscore is that of a private field.
std::vector<const FieldInfo*> GetPublicInstFields(const TypeInfo& type);

/// The first field that passes both tests; an empty name and a null type pass.
const FieldInfo* Find(std::span<const FieldInfo> fields, std::string_view name, bool fullMatch, const TypeInfo* type);

template <class Mark>
const Mark* GetAttr(const MemberInfo& element, bool /*inherit*/ = false) {
  return element.FindAttribute<Mark>();
}
template <class Mark>
const Mark* GetAttr(const TypeInfo& type, bool inherit = false) {
  const Mark* mark = type.FindAttribute<Mark>();
  return mark || !inherit || !type.base ? mark : GetAttr<Mark>(*type.base, true);
}
template <class Mark, class Element>
bool HasAttr(const Element& element, bool inherit = false) {
  return GetAttr<Mark>(element, inherit) != nullptr;
}

/// Whether the field is listed as the store of a property: `FIELD(_speed).Named("<Speed>")`.
bool IsBacking(const FieldInfo& field);
/// The name of that property; empty for any other field.
std::string GetBackedProperty(const FieldInfo& field);

/// The bytes that a bool, character or number takes in a file. Any other type throws.
int PrimitiveSize(const TypeInfo& type);

/// Whether the type is the state object of a routine.
bool IsIterator(std::type_index type);
/// The descriptor that names the routine's method and its class. Throws when the type is no state object.
std::shared_ptr<const SkeinDynamicSupport::IServer> GetIteratorMethod(std::type_index iterType);
/// One entry per argument of the routine, in order, with the slot that holds it. Lazy: nothing is looked up until the
/// first step of a walk, where a missing `method` is found from the type (and a type that is no state object throws).
Enumerable<OptionalFieldInfo> GetIteratorParameterFields(
    std::type_index iteratorType, std::shared_ptr<const SkeinDynamicSupport::IServer> method = nullptr);

/// A conversion between numbers and enumerations that throws when the value does not fit.
template <class T>
struct CastTo {
  template <class S>
  static T From(S source) {
    if constexpr (std::is_enum_v<S>) {
      return From(ToBits(source));
    } else if constexpr (std::is_enum_v<T>) {
      return static_cast<T>(CastTo<std::underlying_type_t<T>>::From(source));
    } else {
      if (!Fits(source)) throw std::overflow_error(Format("{0} does not fit the type it is cast to", source));
      return static_cast<T>(source);
    }
  }

 private:
  template <class S>
  static bool Fits(S source) {
    using Limits = std::numeric_limits<T>;
    if constexpr (!std::is_integral_v<T>) {
      return true;
    } else if constexpr (std::is_integral_v<S>) {
      return std::cmp_greater_equal(+source, +Limits::min()) && std::cmp_less_equal(+source, +Limits::max());
    } else {
      return std::trunc(source) >= static_cast<S>(Limits::min()) && source < std::ldexp(S{1}, Limits::digits);
    }
  }
};

}  // namespace ReflectionX
