#include "reflection/il/type_rebuilding.h"

#include <stdexcept>

#include "routine/core/panic.h"
#include "routine/support/dynamic_property.h"

namespace ReflectionX {
namespace {

using Metadata::Member;
using Metadata::Type;

const OpCodes::OpCode& Op(std::string_view name) { return OpCodes::Named(name); }

bool Any(MemberX include, MemberX kinds) { return HasAnyFlag(include, kinds); }

constexpr MemberX fieldKinds = MemberX::FieldCount | MemberX::Field | MemberX::FieldName | MemberX::FieldType |
                               MemberX::FieldReqModCount | MemberX::FieldReqMod | MemberX::FieldOptModCount |
                               MemberX::FieldOptMod | MemberX::FieldAttribs;
constexpr MemberX propertyKinds = MemberX::PropertyCount | MemberX::Property | MemberX::PropertyName |
                                  MemberX::PropertyType | MemberX::PropertyAttribs;
constexpr MemberX methodEntry =
    MemberX::Method | MemberX::MethodName | MemberX::MethodAttribs | MemberX::MethodParamCount | MemberX::MethodParam;

bool IsPlainMethod(const Metadata::Method& method) {
  return !method.isGenericMethod && !method.isGenericMethodDefinition && !method.containsGenericParameters;
}

Generator<MemberXInst> WalkMethod(const Metadata::Method* method, MemberX include) {
  if (Any(include, MemberX::Method)) co_yield MemberXInst(MemberX::Method, method);
  if (Any(include, MemberX::MethodName)) co_yield MemberXInst(MemberX::MethodName, method->name);
  if (Any(include, MemberX::MethodReturnType)) co_yield MemberXInst(MemberX::MethodReturnType, method->returnType);
  if (Any(include, MemberX::MethodAttribs)) co_yield MemberXInst(MemberX::MethodAttribs, method->attributes);
  if (Any(include, MemberX::MethodConventions)) co_yield MemberXInst(MemberX::MethodConventions, method->conventions);
  if (Any(include, MemberX::MethodParamCount | MemberX::MethodParam)) {
    if (Any(include, MemberX::MethodParamCount)) {
      co_yield MemberXInst(MemberX::MethodParamCount, static_cast<int32_t>(method->parameters.size()));
    }
    if (Any(include, MemberX::MethodParam)) {
      for (const Type* parameter : method->parameters) co_yield MemberXInst(MemberX::MethodParam, parameter);
    }
  }
}

Generator<MemberXInst> WalkType(const Type* type, MemberX include) {
  if (type->isGenericTypeDefinition || type->containsGenericParameters || type->isPrimitive || type->isRootObject) {
    co_return;
  }
  if (Any(include, MemberX::InterfaceCount | MemberX::Interface)) {
    if (Any(include, MemberX::InterfaceCount)) {
      co_yield MemberXInst(MemberX::InterfaceCount, static_cast<int32_t>(type->interfaces.size()));
    }
    if (Any(include, MemberX::Interface)) {
      for (const Type* interfaceType : type->interfaces) {
        const Type* listed = interfaceType;
        if (interfaceType->isGenericTypeDefinition && type->module) {
          listed = &type->module->MakeGeneric(*interfaceType, type->genericArguments);
        }
        co_yield MemberXInst(MemberX::Interface, listed);
      }
    }
  }
  if (Any(include, fieldKinds)) {
    if (Any(include, MemberX::FieldCount))
      co_yield MemberXInst(MemberX::FieldCount, static_cast<int32_t>(type->fields.size()));
    for (const Metadata::Field* field : type->fields) {
      if (Any(include, MemberX::Field)) co_yield MemberXInst(MemberX::Field, field);
      if (Any(include, MemberX::FieldName)) co_yield MemberXInst(MemberX::FieldName, field->name);
      if (Any(include, MemberX::FieldType)) co_yield MemberXInst(MemberX::FieldType, field->fieldType);
      if (Any(include, MemberX::FieldReqModCount)) {
        co_yield MemberXInst(MemberX::FieldReqModCount, static_cast<int32_t>(field->requiredModifiers.size()));
      }
      if (Any(include, MemberX::FieldReqMod)) {
        for (const Type* modifier : field->requiredModifiers) co_yield MemberXInst(MemberX::FieldReqMod, modifier);
      }
      if (Any(include, MemberX::FieldOptModCount)) {
        co_yield MemberXInst(MemberX::FieldOptModCount, static_cast<int32_t>(field->optionalModifiers.size()));
      }
      if (Any(include, MemberX::FieldOptMod)) {
        for (const Type* modifier : field->optionalModifiers) co_yield MemberXInst(MemberX::FieldOptMod, modifier);
      }
      if (Any(include, MemberX::FieldAttribs)) co_yield MemberXInst(MemberX::FieldAttribs, field->attributes);
    }
  }
  if (Any(include, propertyKinds)) {
    if (Any(include, MemberX::PropertyCount)) {
      co_yield MemberXInst(MemberX::PropertyCount, static_cast<int32_t>(type->properties.size()));
    }
    for (const Metadata::Property* property : type->properties) {
      if (Any(include, MemberX::Property)) co_yield MemberXInst(MemberX::Property, property);
      if (Any(include, MemberX::PropertyName)) co_yield MemberXInst(MemberX::PropertyName, property->name);
      if (Any(include, MemberX::PropertyType)) co_yield MemberXInst(MemberX::PropertyType, property->propertyType);
      if (Any(include, MemberX::PropertyAttribs)) co_yield MemberXInst(MemberX::PropertyAttribs, property->attributes);
    }
  }
  if (Any(include, MemberX::MethodCount | methodEntry)) {
    if (Any(include, MemberX::MethodCount)) {
      int32_t count = 0;
      for (const Metadata::Method* method : type->methods) count += IsPlainMethod(*method);
      co_yield MemberXInst(MemberX::MethodCount, count);
    }
    if (Any(include, methodEntry)) {
      for (const Metadata::Method* method : type->methods) {
        if (!IsPlainMethod(*method)) continue;
        for (const MemberXInst& element : Parse(*method, include)) co_yield element;
      }
    }
  }
}

Generator<MemberXInst> WalkSubstitute(Enumerable<MemberXInst> source, int32_t oldToken, int32_t newToken) {
  for (const MemberXInst& element : source) {
    switch (element.mem) {
      case MemberX::Interface:
      case MemberX::FieldType:
      case MemberX::PropertyType:
      case MemberX::MethodReturnType:
      case MemberX::MethodParam:
        if (element.token() == oldToken) {
          MemberXInst replaced;
          replaced.mem = element.mem;
          replaced.details = newToken;
          co_yield replaced;
          continue;
        }
        break;
      default: break;
    }
    co_yield element;
  }
}

void LoadInt(Metadata::ILGenerator& gen, int32_t value) { gen.Emit(Op("ldc.i4"), value); }

}  // namespace

MemberXInst::MemberXInst(MemberX kind, const Metadata::Member* member)
    : mem(kind), details(member ? member->token : 0), info(member) {}
MemberXInst::MemberXInst(MemberX kind, int32_t count) : mem(kind), details(count) {}
MemberXInst::MemberXInst(MemberX kind, std::string text) : mem(kind), name(std::move(text)) {}
MemberXInst::MemberXInst(MemberX kind, Metadata::FieldAttributes attributes)
    : mem(kind), details(static_cast<int32_t>(attributes)) {}
MemberXInst::MemberXInst(MemberX kind, Metadata::PropertyAttributes attributes)
    : mem(kind), details(static_cast<int32_t>(attributes)) {}
MemberXInst::MemberXInst(MemberX kind, Metadata::MethodAttributes attributes)
    : mem(kind), details(static_cast<int32_t>(attributes)) {}
MemberXInst::MemberXInst(MemberX kind, Metadata::CallingConventions conventions)
    : mem(kind), details(static_cast<int32_t>(conventions)) {}

Enumerable<MemberXInst> Parse(const Type& type, MemberX include) {
  return Enumerable<MemberXInst>::Of(&WalkType, &type, include);
}

Enumerable<MemberXInst> Parse(const Metadata::Method& method, MemberX include) {
  return Enumerable<MemberXInst>::Of(&WalkMethod, &method, include);
}

Enumerable<MemberXInst> Substitute(Enumerable<MemberXInst> source, const Type& oldT, const Type& newT) {
  return Enumerable<MemberXInst>::Of(&WalkSubstitute, std::move(source), oldT.token, newT.token);
}

namespace Detail {

const Metadata::Member* Step(MemberStream& memEnum) {
  memEnum.MoveNext();
  return memEnum.Current().info;
}

const FieldInfo* FindField(const TypeInfo& type, std::string_view fieldName, bool required) {
  const FieldInfo* field = type.FindField(fieldName);
  if (!field && required) throw std::invalid_argument(Format("{0} has no field {1}", type.name, fieldName));
  return field;
}

void CheckValueType(const FieldInfo& field, const TypeInfo& wanted) {
  if (field.type != &wanted) {
    throw std::invalid_argument(
        Format("The field {0} holds a {1}, not a {2}", field.name, field.type->name, wanted.name));
  }
}

void* Address(const Object& object, const FieldInfo& field) {
  return field.In(object.typeInfo().CastToBase(Fields::AddressOf(object), *field.declaringType));
}

}  // namespace Detail

void AddInterfaces(Metadata::TypeBuilder& typeBuilder, MemberStream& memEnum) {
  memEnum.MoveNext();
  const int count = memEnum.Current().count();
  for (int index = 0; index < count; ++index) AddInterface(typeBuilder, memEnum);
}

void AddInterface(Metadata::TypeBuilder& typeBuilder, MemberStream& memEnum) {
  typeBuilder.AddInterfaceImplementation(*static_cast<const Type*>(Detail::Step(memEnum)));
}

std::vector<Metadata::FieldBuilder*> DefineFields(Metadata::TypeBuilder& typeBuilder, MemberStream& memEnum) {
  memEnum.MoveNext();
  const int count = memEnum.Current().count();
  std::vector<Metadata::FieldBuilder*> fields;
  for (int index = 0; index < count; ++index) fields.push_back(&DefineField(typeBuilder, memEnum));
  return fields;
}

Metadata::FieldBuilder& DefineField(Metadata::TypeBuilder& typeBuilder, MemberStream& memEnum) {
  memEnum.MoveNext();  // the field itself
  memEnum.MoveNext();
  std::string name = memEnum.Current().name.value_or("");
  const auto* fieldType = static_cast<const Type*>(Detail::Step(memEnum));
  memEnum.MoveNext();
  std::vector<const Type*> required, optional;
  for (int count = memEnum.Current().count(); count > 0; --count) {
    required.push_back(static_cast<const Type*>(Detail::Step(memEnum)));
  }
  memEnum.MoveNext();
  for (int count = memEnum.Current().count(); count > 0; --count) {
    optional.push_back(static_cast<const Type*>(Detail::Step(memEnum)));
  }
  memEnum.MoveNext();
  const Metadata::FieldAttributes attributes = memEnum.Current().fieldAttribs();
  return typeBuilder.DefineField(std::move(name), *fieldType, std::move(required), std::move(optional), attributes);
}

void DefineProperties(Metadata::TypeBuilder& typeBuilder, MemberStream& memEnum) {
  memEnum.MoveNext();
  const int count = memEnum.Current().count();
  for (int index = 0; index < count; ++index) DefineProperty(typeBuilder, memEnum);
}

void DefineProperty(Metadata::TypeBuilder& typeBuilder, MemberStream& memEnum) {
  memEnum.MoveNext();  // the property itself
  memEnum.MoveNext();
  std::string name = memEnum.Current().name.value_or("");
  const auto* propertyType = static_cast<const Type*>(Detail::Step(memEnum));
  memEnum.MoveNext();
  typeBuilder.DefineProperty(std::move(name), memEnum.Current().propAttribs(), *propertyType);
}

void DefineMethods(Metadata::TypeBuilder& typeBuilder, MemberStream& memEnum) {
  memEnum.MoveNext();
  const int count = memEnum.Current().count();
  for (int index = 0; index < count; ++index) DefineMethod(typeBuilder, memEnum);
}

Metadata::MethodBuilder& DefineMethod(Metadata::TypeBuilder& typeBuilder, MemberStream& memEnum) {
  const Metadata::Member* source = nullptr;
  return DefineMethod<Metadata::Member>(typeBuilder, memEnum, source);
}

void EmitAll(Metadata::TypeBuilder& typeBuilder, const Enumerable<MemberXInst>& members) {
  MemberStream memEnum = members.GetEnumerator();
  AddInterfaces(typeBuilder, memEnum);
  DefineFields(typeBuilder, memEnum);
  DefineProperties(typeBuilder, memEnum);
  DefineMethods(typeBuilder, memEnum);
}

void EmitReturn(Metadata::ILGenerator& gen) { gen.Emit(Op("ret")); }

void EmitReturnValue(Metadata::ILGenerator& gen, bool value) {
  gen.Emit(Op(value ? "ldc.i4.1" : "ldc.i4.0"));
  EmitReturn(gen);
}

void EmitReturnValue(Metadata::ILGenerator& gen, const char* value) {
  if (value) {
    gen.Emit(Op("ldstr"), std::string_view(value));
  } else {
    gen.Emit(Op("ldnull"));
  }
  EmitReturn(gen);
}

void EmitReturnValue(Metadata::ILGenerator& gen, int32_t value) {
  LoadInt(gen, value);
  EmitReturn(gen);
}

std::string ConstantValue::ToString() const {
  using Metadata::TypeCode;
  switch (code) {
    case TypeCode::Empty: return "null";
    case TypeCode::String: return text;
    case TypeCode::Single: return Format("{0}", bits.As<float>());
    case TypeCode::Double: return Format("{0}", bits.As<double>());
    case TypeCode::UInt64: return std::to_string(bits.As<uint64_t>());
    default: return std::to_string(bits.As<int64_t>());
  }
}

void EmitReturnValue(Metadata::ILGenerator& gen, const ConstantValue& value) {
  using Metadata::TypeCode;
  switch (value.code) {
    case TypeCode::Empty: gen.Emit(Op("ldnull")); break;
    case TypeCode::Boolean: gen.Emit(Op("ldc.i4.s"), static_cast<int8_t>(value.bits.As<bool>() ? 1 : 0)); break;
    case TypeCode::Char: LoadInt(gen, value.bits.As<uint16_t>()); break;
    case TypeCode::SByte: gen.Emit(Op("ldc.i4.s"), value.bits.As<int8_t>()); break;
    case TypeCode::Byte: LoadInt(gen, value.bits.As<uint8_t>()); break;
    case TypeCode::Int16: LoadInt(gen, value.bits.As<int16_t>()); break;
    case TypeCode::UInt16: LoadInt(gen, value.bits.As<uint16_t>()); break;
    case TypeCode::Int32: LoadInt(gen, value.bits.As<int32_t>()); break;
    case TypeCode::UInt32:
      gen.Emit(Op("ldc.i8"), static_cast<int64_t>(value.bits.As<uint32_t>()));
      gen.Emit(Op("conv.u4"));
      break;
    case TypeCode::Int64: gen.Emit(Op("ldc.i8"), value.bits.As<int64_t>()); break;
    case TypeCode::UInt64:
      gen.Emit(Op("ldc.i8"), static_cast<int64_t>(value.bits.As<uint64_t>()));
      gen.Emit(Op("conv.u8"));
      break;
    case TypeCode::Single: gen.Emit(Op("ldc.r4"), value.bits.As<float>()); break;
    case TypeCode::Double: gen.Emit(Op("ldc.r8"), value.bits.As<double>()); break;
    case TypeCode::String: gen.Emit(Op("ldstr"), std::string_view(value.text)); break;
    default: Panic::ReflectionX::ThrowInvalidReturn(value.ToString());
  }
  EmitReturn(gen);
}

void EmitStubMethod(Metadata::ILGenerator& gen, const ConstantValue& returnValue, const Type* returnType) {
  if (returnValue.code != Metadata::TypeCode::Empty) {
    EmitReturnValue(gen, returnValue);
  } else if (!returnType || returnType->isVoid) {
    EmitReturn(gen);
  } else if (returnType->isClass && !returnType->isInterface) {
    gen.Emit(Op("ldnull"));
    EmitReturn(gen);
  } else {
    gen.DeclareLocal(*returnType);
    gen.Emit(Op("ldloca.s"), int8_t{0});
    gen.Emit(Op("initobj"), *returnType);
    gen.Emit(Op("ldloc.0"));
    EmitReturn(gen);
  }
}

void EmitSimpleMethod(Metadata::ILGenerator& gen, const ConstantValue& returnValue, const Type* returnType) {
  EmitStubMethod(gen, returnValue, returnType);
}

void EmitIntSwitch(Metadata::ILGenerator& gen, int32_t default_, std::span<const std::pair<int32_t, int32_t>> cases) {
  for (const auto& [key, value] : cases) {
    const Metadata::Label match = gen.DefineLabel(), next = gen.DefineLabel();
    gen.Emit(Op("ldarg.0"));
    LoadInt(gen, key);
    gen.Emit(Op("beq"), match);
    gen.Emit(Op("br"), next);
    gen.MarkLabel(match);
    LoadInt(gen, value);
    EmitReturn(gen);
    gen.MarkLabel(next);
  }
  LoadInt(gen, default_);
  EmitReturn(gen);
}

void EmitGetSet(Metadata::ILGenerator& gen, const Metadata::Field& field, bool getter) {
  if (getter) {
    if (field.isStatic()) {
      gen.Emit(Op("ldsfld"), field);
    } else {
      gen.Emit(Op("ldarg.0"));
      gen.Emit(Op("ldfld"), field);
    }
  } else {
    if (!field.isStatic()) gen.Emit(Op("ldarg.0"));
    gen.Emit(Op("ldarg.1"));
    gen.Emit(Op(field.isStatic() ? "stsfld" : "stfld"), field);
  }
  EmitReturn(gen);
}

void EmitGetSetFake(Metadata::ILGenerator& gen, const Type& fieldType, bool getter) {
  if (getter) {
    gen.DeclareLocal(fieldType);
    gen.Emit(Op("ldloca.s"), int8_t{0});
    gen.Emit(Op("initobj"), fieldType);
    gen.Emit(Op("ldloc.0"));
  }
  EmitReturn(gen);
}

std::unique_ptr<Metadata::DynamicMethod> CreateDynamicGetSet(Metadata::Module& module, const Metadata::Field* field,
                                                             bool getter, bool required) {
  std::unique_ptr<Metadata::DynamicMethod> made;
  try {
    if (!field)
      throw std::invalid_argument(Format("Specified a null (or missing) field while trying to create a dynamic {0}!",
                                         getter ? "getter" : "setter"));
    const Type& object = module.objectType();
    std::vector<const Type*> parameters{&object};
    if (!getter) parameters.push_back(field->fieldType);
    const std::string owner = field->declaringType ? field->declaringType->name : "";
    made = std::make_unique<Metadata::DynamicMethod>(
        module, DynamicPropertyX::GetDynamicGetSetName(owner, field->name, getter),
        getter ? field->fieldType : &module.voidType(), std::move(parameters), true);
    EmitGetSet(made->GetILGenerator(), *field, getter);
  } catch (...) {
    if (required) throw;
  }
  return made;
}

std::unique_ptr<Metadata::DynamicMethod> CreateDynamicGetSetFake(Metadata::Module& module, const Type& type,
                                                                 const Type& valueType, std::string_view fieldName,
                                                                 bool getter, bool required) {
  std::unique_ptr<Metadata::DynamicMethod> made;
  try {
    std::vector<const Type*> parameters{&module.objectType()};
    if (!getter) parameters.push_back(&valueType);
    made = std::make_unique<Metadata::DynamicMethod>(
        module, DynamicPropertyX::GetDynamicGetSetName(type.name, fieldName, getter),
        getter ? &valueType : &module.voidType(), std::move(parameters), true);
    EmitGetSetFake(made->GetILGenerator(), valueType, getter);
  } catch (...) {
    if (required) throw;
  }
  return made;
}

}  // namespace ReflectionX
