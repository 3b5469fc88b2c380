#include "reflection/il/metadata.h"

#include <algorithm>
#include <stdexcept>

namespace Metadata {
namespace {

// The standard's table numbers, in the top byte of a token.
constexpr int32_t TableOf(MemberKind kind) {
  switch (kind) {
    case MemberKind::Type: return 0x02;
    case MemberKind::Field: return 0x04;
    case MemberKind::Method:
    case MemberKind::Constructor: return 0x06;
    case MemberKind::Property: return 0x17;
  }
  return 0;
}
constexpr int32_t StringTable = 0x70;

int SlotOf(MemberKind kind) {
  return kind == MemberKind::Constructor ? static_cast<int>(MemberKind::Method) : static_cast<int>(kind);
}

struct Builtin {
  TypeCode code;
  const char* name;
  bool primitive;
};
constexpr Builtin builtins[] = {
    {TypeCode::Object, "Object", false}, {TypeCode::Boolean, "Boolean", true},  {TypeCode::Char, "Char", true},
    {TypeCode::SByte, "SByte", true},    {TypeCode::Byte, "Byte", true},        {TypeCode::Int16, "Int16", true},
    {TypeCode::UInt16, "UInt16", true},  {TypeCode::Int32, "Int32", true},      {TypeCode::UInt32, "UInt32", true},
    {TypeCode::Int64, "Int64", true},    {TypeCode::UInt64, "UInt64", true},    {TypeCode::Single, "Single", true},
    {TypeCode::Double, "Double", true},  {TypeCode::Decimal, "Decimal", false}, {TypeCode::DateTime, "DateTime", false},
    {TypeCode::String, "String", false},
};

/// The record type that a field table's kind of value stands for.
TypeCode CodeOf(const TypeInfo& type) {
  switch (type.kind) {
    case TypeInfo::Kind::Bool: return TypeCode::Boolean;
    case TypeInfo::Kind::Float: return TypeCode::Single;
    case TypeInfo::Kind::Double: return TypeCode::Double;
    case TypeInfo::Kind::String: return TypeCode::String;
    case TypeInfo::Kind::Integer:
    case TypeInfo::Kind::Enum:
      switch (type.size) {
        case 1: return type.isSigned ? TypeCode::SByte : TypeCode::Byte;
        case 2: return type.isSigned ? TypeCode::Int16 : TypeCode::UInt16;
        case 4: return type.isSigned ? TypeCode::Int32 : TypeCode::UInt32;
        default: return type.isSigned ? TypeCode::Int64 : TypeCode::UInt64;
      }
    default: return TypeCode::Object;
  }
}

}  // namespace

std::string_view ToString(MemberKind kind) {
  switch (kind) {
    case MemberKind::Type: return "Type";
    case MemberKind::Field: return "Field";
    case MemberKind::Method: return "Method";
    case MemberKind::Constructor: return "Constructor";
    case MemberKind::Property: return "Property";
  }
  return "Member";
}

const Field* Type::FindField(std::string_view fieldName) const {
  for (const Field* field : fields) {
    if (field->name == fieldName) return field;
  }
  for (const Type* base = baseType; base; base = base->baseType) {
    for (const Field* field : base->fields) {
      if (field->name == fieldName && (field->attributes & FieldAttributes::AccessMask) != FieldAttributes::Private) {
        return field;
      }
    }
  }
  return nullptr;
}

Module::Module(std::string name) : _name(std::move(name)) {
  auto& voidType = AddType("Void");
  voidType.isVoid = voidType.isValueType = true;
  voidType.typeCode = TypeCode::Empty;
  _void = &voidType;
  for (const auto& builtin : builtins) {
    Type& type = AddType(builtin.name);
    type.typeCode = builtin.code;
    type.isPrimitive = builtin.primitive;
    type.isValueType = builtin.primitive || builtin.code == TypeCode::Decimal || builtin.code == TypeCode::DateTime;
    type.isClass = !type.isValueType;
    type.isRootObject = builtin.code == TypeCode::Object;
    _builtins.push_back(&type);
  }
}

const Type& Module::Builtin(TypeCode code) const {
  for (const Type* type : _builtins) {
    if (type->typeCode == code) return *type;
  }
  throw std::invalid_argument(Format("There is no built-in type for type code {0}", static_cast<int>(code)));
}

template <class T>
T& Module::Keep(std::unique_ptr<T> record, MemberKind kind) {
  T& kept = *record;
  _owned.push_back(std::move(record));
  Register(kept, kind);
  return kept;
}

int32_t Module::Register(Member& member, MemberKind kind) {
  auto& table = _byToken[SlotOf(kind)];
  table.push_back(&member);
  member.token = (TableOf(kind) << 24) | static_cast<int32_t>(table.size());
  return member.token;
}

Type& Module::AddType(std::string typeName) {
  auto type = std::make_unique<Type>();
  type->name = std::move(typeName);
  type->isClass = true;
  type->module = this;
  return Keep(std::move(type), MemberKind::Type);
}

Field& Module::AddField(Type& owner, std::string fieldName, const Type& fieldType, FieldAttributes attributes) {
  auto field = std::make_unique<Field>();
  field->name = std::move(fieldName);
  field->fieldType = &fieldType;
  field->attributes = attributes;
  field->declaringType = &owner;
  Field& kept = Keep(std::move(field), MemberKind::Field);
  owner.fields.push_back(&kept);
  return kept;
}

Method& Module::AddMethod(Type& owner, std::string methodName, const Type& returnType,
                          std::vector<const Type*> parameters, MethodAttributes attributes) {
  auto method = std::make_unique<Method>();
  method->name = std::move(methodName);
  method->returnType = &returnType;
  method->parameters = std::move(parameters);
  method->attributes = attributes;
  method->conventions =
      method->isStatic() ? CallingConventions::Standard : CallingConventions::Standard | CallingConventions::HasThis;
  method->declaringType = &owner;
  method->module = this;
  Method& kept = Keep(std::move(method), MemberKind::Method);
  owner.methods.push_back(&kept);
  return kept;
}

Method& Module::AddConstructor(Type& owner, std::vector<const Type*> parameters) {
  Method& constructor = AddMethod(owner, ".ctor", voidType(), std::move(parameters),
                                  MethodAttributes::Public | MethodAttributes::SpecialName);
  constructor.kind = MemberKind::Constructor;
  return constructor;
}

Property& Module::AddProperty(Type& owner, std::string propertyName, const Type& propertyType) {
  auto property = std::make_unique<Property>();
  property->name = std::move(propertyName);
  property->propertyType = &propertyType;
  property->declaringType = &owner;
  Property& kept = Keep(std::move(property), MemberKind::Property);
  owner.properties.push_back(&kept);
  return kept;
}

const Type& Module::MakeGeneric(const Type& definition, std::vector<const Type*> arguments) {
  for (const Member* member : _byToken[SlotOf(MemberKind::Type)]) {
    const auto& type = static_cast<const Type&>(*member);
    if (type.genericDefinition == &definition && type.genericArguments == arguments) return type;
  }
  std::string typeName = definition.name + "[";
  for (size_t index = 0; index < arguments.size(); ++index) typeName += (index ? "," : "") + arguments[index]->name;
  Type& made = AddType(typeName + "]");
  made.genericDefinition = &definition;
  made.genericArguments = std::move(arguments);
  made.isInterface = definition.isInterface;
  made.isClass = definition.isClass;
  made.isValueType = definition.isValueType;
  return made;
}

const Type& Module::Describe(const TypeInfo& info) {
  for (const auto& [described, type] : _described) {
    if (described == &info) return *type;
  }
  if (info.kind != TypeInfo::Kind::Class) {
    const TypeCode code = CodeOf(info);
    if (code != TypeCode::Object || info.kind == TypeInfo::Kind::Reference) return Builtin(code);
  }
  Type& type = AddType(info.name);
  type.runtime = &info;
  _described.emplace_back(&info, &type);
  if (info.base) type.baseType = &Describe(*info.base);
  for (const FieldInfo& fieldInfo : info.ownFields) {
    const bool isPrivate = fieldInfo.name.starts_with('_');
    Field& field = AddField(type, fieldInfo.name, Describe(*fieldInfo.type),
                            isPrivate ? FieldAttributes::Private : FieldAttributes::Public);
    field.runtime = &fieldInfo;
  }
  return type;
}

int32_t Module::AddString(std::string_view text) {
  const auto found = std::ranges::find(_strings, text);
  if (found != _strings.end()) return (StringTable << 24) | static_cast<int32_t>(found - _strings.begin() + 1);
  _strings.emplace_back(text);
  return (StringTable << 24) | static_cast<int32_t>(_strings.size());
}

const std::string& Module::ResolveString(int32_t token) const {
  const uint32_t row = static_cast<uint32_t>(token) & 0xFFFFFF;
  if ((static_cast<uint32_t>(token) >> 24) != StringTable || row == 0 || row > _strings.size()) {
    throw std::invalid_argument(Format("Token 0x{0:X8} is no string of module '{1}'", token, _name));
  }
  return _strings[row - 1];
}

const Member& Module::ResolveMember(int32_t token) const {
  const uint32_t table = static_cast<uint32_t>(token) >> 24, row = static_cast<uint32_t>(token) & 0xFFFFFF;
  for (MemberKind kind : {MemberKind::Type, MemberKind::Field, MemberKind::Method, MemberKind::Property}) {
    const auto& members = _byToken[SlotOf(kind)];
    if (static_cast<uint32_t>(TableOf(kind)) == table && row >= 1 && row <= members.size()) return *members[row - 1];
  }
  throw std::invalid_argument(Format("Token 0x{0:X8} is not resolvable in module '{1}'", token, _name));
}

const Type& Module::ResolveType(int32_t token, std::span<const Type* const>, std::span<const Type* const>) const {
  const Member& member = ResolveMember(token);
  if (member.kind != MemberKind::Type) {
    throw std::invalid_argument(Format("Token 0x{0:X8} is no type of module '{1}'", token, _name));
  }
  return static_cast<const Type&>(member);
}

const Method& Module::ResolveMethod(int32_t token, std::span<const Type* const>, std::span<const Type* const>) const {
  const Member& member = ResolveMember(token);
  if (member.kind != MemberKind::Method && member.kind != MemberKind::Constructor) {
    throw std::invalid_argument(Format("Token 0x{0:X8} is no method of module '{1}'", token, _name));
  }
  return static_cast<const Method&>(member);
}

const Field& Module::ResolveField(int32_t token, std::span<const Type* const>, std::span<const Type* const>) const {
  const Member& member = ResolveMember(token);
  if (member.kind != MemberKind::Field) {
    throw std::invalid_argument(Format("Token 0x{0:X8} is no field of module '{1}'", token, _name));
  }
  return static_cast<const Field&>(member);
}

}  // namespace Metadata
