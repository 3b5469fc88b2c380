#pragma once

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "reflection/il/il_emission.h"
#include "routine/core/panic.h"

/// Types listed as a flat stream of member descriptions and declared again from one; short constant bodies; and field
/// accessors made by name.
namespace ReflectionX {

/// The kinds of description. Each is one bit, so a combination is also a mask of kinds to include; -1 is all.
enum class MemberX : int32_t {
  InterfaceCount = 0x1,
  Interface = 0x2,
  FieldCount = 0x4,
  Field = 0x8,
  FieldName = 0x10,
  FieldType = 0x20,
  FieldReqModCount = 0x40,
  FieldReqMod = 0x80,
  FieldOptModCount = 0x100,
  FieldOptMod = 0x200,
  FieldAttribs = 0x400,
  PropertyCount = 0x800,
  Property = 0x1000,
  PropertyName = 0x2000,
  PropertyType = 0x4000,
  PropertyAttribs = 0x8000,
  MethodCount = 0x10000,
  Method = 0x20000,
  MethodName = 0x40000,
  MethodReturnType = 0x80000,
  MethodAttribs = 0x100000,
  MethodConventions = 0x200000,
  MethodParamCount = 0x400000,
  MethodParam = 0x800000,
  All = -1,
};
FLAG_OPERATORS(MemberX);

/// One element of a description stream.
struct MemberXInst {
  MemberXInst() = default;
  /// An element about a member; the token is the member's, 0 when it is null.
  MemberXInst(MemberX kind, const Metadata::Member* member);
  MemberXInst(MemberX kind, int32_t count);
  MemberXInst(MemberX kind, std::string text);
  MemberXInst(MemberX kind, Metadata::FieldAttributes attributes);
  MemberXInst(MemberX kind, Metadata::PropertyAttributes attributes);
  MemberXInst(MemberX kind, Metadata::MethodAttributes attributes);
  MemberXInst(MemberX kind, Metadata::CallingConventions conventions);

  int32_t token() const { return details; }
  int32_t count() const { return details; }
  Metadata::FieldAttributes fieldAttribs() const { return static_cast<Metadata::FieldAttributes>(details); }
  Metadata::PropertyAttributes propAttribs() const { return static_cast<Metadata::PropertyAttributes>(details); }
  Metadata::MethodAttributes methodAttribs() const { return static_cast<Metadata::MethodAttributes>(details); }
  Metadata::CallingConventions conventions() const { return static_cast<Metadata::CallingConventions>(details); }

  MemberX mem{};
  std::optional<std::string> name;
  int32_t details = 0;  ///< The token, count, attributes or calling conventions.
  const Metadata::Member* info = nullptr;
};

// Type rebuilding.
Enumerable<MemberXInst> Parse(const Metadata::Type& type, MemberX include);
Enumerable<MemberXInst> Parse(const Metadata::Method& method, MemberX include);
/// Puts `newT` in the place of `oldT` wherever the stream names a type.
Enumerable<MemberXInst> Substitute(Enumerable<MemberXInst> source, const Metadata::Type& oldT,
                                   const Metadata::Type& newT);

/// The reader of a stream while builders declare what it describes, one element a step.
using MemberStream = Generator<MemberXInst>;
void AddInterfaces(Metadata::TypeBuilder& typeBuilder, MemberStream& memEnum);
std::vector<Metadata::FieldBuilder*> DefineFields(Metadata::TypeBuilder& typeBuilder, MemberStream& memEnum);
void DefineProperties(Metadata::TypeBuilder& typeBuilder, MemberStream& memEnum);
void DefineMethods(Metadata::TypeBuilder& typeBuilder, MemberStream& memEnum);
void AddInterface(Metadata::TypeBuilder& typeBuilder, MemberStream& memEnum);
Metadata::FieldBuilder& DefineField(Metadata::TypeBuilder& typeBuilder, MemberStream& memEnum);
void DefineProperty(Metadata::TypeBuilder& typeBuilder, MemberStream& memEnum);
Metadata::MethodBuilder& DefineMethod(Metadata::TypeBuilder& typeBuilder, MemberStream& memEnum);
/// Also hands back the member of the method's `Method` element; throws std::bad_cast when it is no `T`.
template <class T>
Metadata::MethodBuilder& DefineMethod(Metadata::TypeBuilder& typeBuilder, MemberStream& memEnum, const T*& source);
void EmitAll(Metadata::TypeBuilder& typeBuilder, const Enumerable<MemberXInst>& members);

// Constant and stub bodies, each ending with ret.
void EmitReturn(Metadata::ILGenerator& gen);
void EmitReturnValue(Metadata::ILGenerator& gen, bool value);
void EmitReturnValue(Metadata::ILGenerator& gen, const char* value);
void EmitReturnValue(Metadata::ILGenerator& gen, int32_t value);

/// A constant of any kind that a body can load.
struct ConstantValue {
  Metadata::TypeCode code = Metadata::TypeCode::Empty;  ///< Empty is null.
  primitive bits;
  std::string text;

  static ConstantValue Null() { return {}; }
  template <class T>
  static ConstantValue Of(Metadata::TypeCode code, T value) {
    return {code, primitive(value), {}};
  }
  static ConstantValue String(std::string value) { return {Metadata::TypeCode::String, {}, std::move(value)}; }
  std::string ToString() const;
};
/// Throws "Attempted to emit invalid return value {0}!" for a decimal, a date or any other object.
void EmitReturnValue(Metadata::ILGenerator& gen, const ConstantValue& value);
void EmitStubMethod(Metadata::ILGenerator& gen, const ConstantValue& returnValue, const Metadata::Type* returnType);
void EmitSimpleMethod(Metadata::ILGenerator& gen, const ConstantValue& returnValue, const Metadata::Type* returnType);
/// Answers the value paired with argument 0, or `default_`.
void EmitIntSwitch(Metadata::ILGenerator& gen, int32_t default_, std::span<const std::pair<int32_t, int32_t>> cases);

// Dynamic field accessors. The emitted method records the body; the accessor that runs comes from the field table.
std::unique_ptr<Metadata::DynamicMethod> CreateDynamicGetSet(Metadata::Module& module, const Metadata::Field* field,
                                                             bool getter, bool required);
std::unique_ptr<Metadata::DynamicMethod> CreateDynamicGetSetFake(Metadata::Module& module, const Metadata::Type& type,
                                                                 const Metadata::Type& valueType,
                                                                 std::string_view fieldName, bool getter,
                                                                 bool required);
void EmitGetSet(Metadata::ILGenerator& gen, const Metadata::Field& field, bool getter);
void EmitGetSetFake(Metadata::ILGenerator& gen, const Metadata::Type& fieldType, bool getter);

template <class T>
using DynamicGetter = std::function<T(const Object&)>;
template <class T>
using DynamicSetter = std::function<void(Object&, T)>;

/// Accessors of a field of an object's class by name, through its field table. Without `required`, a missing field
/// gives a fake that answers the type's default and ignores writes; with it, a missing field throws.
template <class T>
DynamicGetter<T> CreateDynamicGetter(const Object& obj, std::string_view fieldName, bool required);
template <class T>
DynamicSetter<T> CreateDynamicSetter(const Object& obj, std::string_view fieldName, bool required);
template <class T>
DynamicGetter<T> CreateDynamicGetter(const FieldInfo& field, bool required);
template <class T>
DynamicSetter<T> CreateDynamicSetter(const FieldInfo& field, bool required);
template <class T>
DynamicGetter<T> CreateDynamicGetterFake(const TypeInfo& type, std::string_view fieldName, bool required);
template <class T>
DynamicSetter<T> CreateDynamicSetterFake(const TypeInfo& type, std::string_view fieldName, bool required);

// ----------------------------------------------------------------------------------------------------------------

namespace Detail {
const FieldInfo* FindField(const TypeInfo& type, std::string_view fieldName, bool required);
/// Whether the field holds a `T`; throws when it does not.
void CheckValueType(const FieldInfo& field, const TypeInfo& wanted);
void* Address(const Object& object, const FieldInfo& field);
const Metadata::Member* Step(MemberStream& memEnum);
}  // namespace Detail

template <class T>
Metadata::MethodBuilder& DefineMethod(Metadata::TypeBuilder& typeBuilder, MemberStream& memEnum, const T*& source) {
  const Metadata::Member* member = Detail::Step(memEnum);
  source = dynamic_cast<const T*>(member);
  if (member && !source) throw std::bad_cast();
  memEnum.MoveNext();
  std::string name = memEnum.Current().name.value_or("");
  memEnum.MoveNext();
  const auto* returnType = static_cast<const Metadata::Type*>(memEnum.Current().info);
  memEnum.MoveNext();
  const Metadata::MethodAttributes attributes = memEnum.Current().methodAttribs();
  memEnum.MoveNext();
  const Metadata::CallingConventions conventions = memEnum.Current().conventions();
  memEnum.MoveNext();
  const int count = memEnum.Current().count();
  std::vector<const Metadata::Type*> parameters;
  for (int index = 0; index < count; ++index) {
    memEnum.MoveNext();
    parameters.push_back(static_cast<const Metadata::Type*>(memEnum.Current().info));
  }
  return typeBuilder.DefineMethod(std::move(name), attributes, conventions, returnType, std::move(parameters));
}

template <class T>
DynamicGetter<T> CreateDynamicGetter(const FieldInfo& field, bool required) {
  try {
    Detail::CheckValueType(field, TypeOf<T>());
  } catch (...) {
    if (required) throw;
    return {};
  }
  return [&field](const Object& object) { return *static_cast<const T*>(Detail::Address(object, field)); };
}

template <class T>
DynamicSetter<T> CreateDynamicSetter(const FieldInfo& field, bool required) {
  try {
    Detail::CheckValueType(field, TypeOf<T>());
  } catch (...) {
    if (required) throw;
    return {};
  }
  return [&field](Object& object, T value) { *static_cast<T*>(Detail::Address(object, field)) = std::move(value); };
}

template <class T>
DynamicGetter<T> CreateDynamicGetterFake(const TypeInfo&, std::string_view, bool) {
  return [](const Object&) { return T{}; };
}

template <class T>
DynamicSetter<T> CreateDynamicSetterFake(const TypeInfo&, std::string_view, bool) {
  return [](Object&, T) {};
}

template <class T>
DynamicGetter<T> CreateDynamicGetter(const Object& obj, std::string_view fieldName, bool required) {
  Panic::ReflectionX::ValidateCreateDynamicMethod(obj.typeInfo().name, TypeOf<T>().name, fieldName, true);
  const FieldInfo* field = Detail::FindField(obj.typeInfo(), fieldName, required);
  return field ? CreateDynamicGetter<T>(*field, required)
               : CreateDynamicGetterFake<T>(obj.typeInfo(), fieldName, false);
}

template <class T>
DynamicSetter<T> CreateDynamicSetter(const Object& obj, std::string_view fieldName, bool required) {
  Panic::ReflectionX::ValidateCreateDynamicMethod(obj.typeInfo().name, TypeOf<T>().name, fieldName, false);
  const FieldInfo* field = Detail::FindField(obj.typeInfo(), fieldName, required);
  return field ? CreateDynamicSetter<T>(*field, required)
               : CreateDynamicSetterFake<T>(obj.typeInfo(), fieldName, false);
}

}  // namespace ReflectionX
