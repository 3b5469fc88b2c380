#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "routine/events/typed_primitive.h"

/// Records of compiled code, for the tools that read, rewrite and emit method bodies: types with their members, method
/// bodies as instruction bytes with their locals, and the code module whose metadata tokens name them. C++ keeps no
/// such records of itself, so a module is filled by hand or described from the field tables.
namespace Metadata {

struct Type;
struct Field;
struct Method;
struct Property;
class Module;

enum class MemberKind { Type, Field, Method, Constructor, Property };
std::string_view ToString(MemberKind kind);

/// The standard's attribute bits, of which only these are used.
enum class FieldAttributes : uint32_t {
  None = 0,
  Private = 0x1,
  Public = 0x6,
  AccessMask = 0x7,
  Static = 0x10,
  InitOnly = 0x20,
  Literal = 0x40,
};
enum class MethodAttributes : uint32_t {
  None = 0,
  Private = 0x1,
  Public = 0x6,
  AccessMask = 0x7,
  Static = 0x10,
  Final = 0x20,
  Virtual = 0x40,
  HideBySig = 0x80,
  SpecialName = 0x800,
};
enum class PropertyAttributes : uint32_t { None = 0, SpecialName = 0x200, HasDefault = 0x1000 };
enum class CallingConventions : uint32_t {
  Standard = 0x1,
  VarArgs = 0x2,
  Any = 0x3,
  HasThis = 0x20,
  ExplicitThis = 0x40
};

/// What kind of value a type holds, for the emitters of constants: the numbering of stored values.
using TypeCode = ::TypeCode;

FLAG_OPERATORS(FieldAttributes);
FLAG_OPERATORS(MethodAttributes);
FLAG_OPERATORS(PropertyAttributes);
FLAG_OPERATORS(CallingConventions);

/// What every type and member record has.
struct Member {
  virtual ~Member() = default;

  MemberKind kind = MemberKind::Type;
  std::string name;
  int32_t token = 0;
  const Type* declaringType = nullptr;
  /// True for a member of a type under construction, whose token is that of its builder.
  bool underConstruction = false;
};

struct Type : Member {
  Type() { kind = MemberKind::Type; }

  bool isPrimitive = false;
  bool isValueType = false;
  bool isInterface = false;
  bool isClass = false;
  bool isRootObject = false;
  bool isVoid = false;
  bool isGenericTypeDefinition = false;
  bool containsGenericParameters = false;
  TypeCode typeCode = TypeCode::Object;
  /// For a constructed generic type: its definition and arguments.
  const Type* genericDefinition = nullptr;
  std::vector<const Type*> genericArguments;
  /// Implemented interfaces, inherited ones included.
  std::vector<const Type*> interfaces;
  /// Declared members only, in declaration order.
  std::vector<const Field*> fields;
  std::vector<const Property*> properties;
  std::vector<const Method*> methods;
  const Type* baseType = nullptr;
  /// The field table behind a type described from it.
  const TypeInfo* runtime = nullptr;
  Module* module = nullptr;

  /// A declared or inherited, non-private field by name.
  const Field* FindField(std::string_view fieldName) const;
};

struct Field : Member {
  Field() { kind = MemberKind::Field; }
  bool isStatic() const { return HasAnyFlag(attributes, FieldAttributes::Static); }
  bool isPublic() const { return (attributes & FieldAttributes::AccessMask) == FieldAttributes::Public; }

  const Type* fieldType = nullptr;
  std::vector<const Type*> requiredModifiers;
  std::vector<const Type*> optionalModifiers;
  FieldAttributes attributes = FieldAttributes::Public;
  /// The entry of the declaring type's field table, when it has one.
  const FieldInfo* runtime = nullptr;
};

struct Property : Member {
  Property() { kind = MemberKind::Property; }
  const Type* propertyType = nullptr;
  PropertyAttributes attributes = PropertyAttributes::None;
};

struct LocalVariable {
  const Type* type = nullptr;
};

/// The instruction bytes of a method and the locals they use.
struct MethodBody {
  std::vector<uint8_t> il;
  std::vector<LocalVariable> locals;
};

struct Method : Member {
  Method() { kind = MemberKind::Method; }
  bool isStatic() const { return HasAnyFlag(attributes, MethodAttributes::Static); }
  bool isPublic() const { return (attributes & MethodAttributes::AccessMask) == MethodAttributes::Public; }

  const Type* returnType = nullptr;
  std::vector<const Type*> parameters;
  MethodAttributes attributes = MethodAttributes::Public;
  CallingConventions conventions = CallingConventions::Standard;
  bool isGenericMethod = false;
  bool isGenericMethodDefinition = false;
  bool containsGenericParameters = false;
  std::optional<MethodBody> body;
  const Module* module = nullptr;
};

/// A code module: it owns its records and resolves the metadata tokens of its bodies.
class Module {
 public:
  explicit Module(std::string name);
  Module(const Module&) = delete;

  const std::string& name() const { return _name; }

  /// The built-in types every module knows: void, object, bool, char, the integers, float, double and string.
  const Type& Builtin(TypeCode code) const;
  const Type& voidType() const { return *_void; }
  const Type& objectType() const { return Builtin(TypeCode::Object); }

  Type& AddType(std::string typeName);
  Field& AddField(Type& owner, std::string fieldName, const Type& fieldType, FieldAttributes attributes);
  Method& AddMethod(Type& owner, std::string methodName, const Type& returnType, std::vector<const Type*> parameters,
                    MethodAttributes attributes);
  Method& AddConstructor(Type& owner, std::vector<const Type*> parameters);
  Property& AddProperty(Type& owner, std::string propertyName, const Type& propertyType);
  /// The generic type `definition` made with `arguments`, made once.
  const Type& MakeGeneric(const Type& definition, std::vector<const Type*> arguments);
  /// A type, its fields and its base, from the field table of a class; each is described once.
  const Type& Describe(const TypeInfo& type);

  /// A string's token for ldstr; the same string gets the same token.
  int32_t AddString(std::string_view text);
  const std::string& ResolveString(int32_t token) const;

  // Resolution throws std::invalid_argument for a token that names no record of the wanted kind. Generic arguments
  // are accepted for the standard's signature, and this module has no generic parameters to fill with them.
  const Type& ResolveType(int32_t token, std::span<const Type* const> typeGenArgs = {},
                          std::span<const Type* const> methodGenArgs = {}) const;
  const Method& ResolveMethod(int32_t token, std::span<const Type* const> typeGenArgs = {},
                              std::span<const Type* const> methodGenArgs = {}) const;
  const Field& ResolveField(int32_t token, std::span<const Type* const> typeGenArgs = {},
                            std::span<const Type* const> methodGenArgs = {}) const;
  const Member& ResolveMember(int32_t token) const;

  /// A token for a member made outside the module, such as a builder's.
  int32_t Register(Member& member, MemberKind kind);

 private:
  template <class T>
  T& Keep(std::unique_ptr<T> record, MemberKind kind);

  std::string _name;
  std::vector<std::unique_ptr<Member>> _owned;
  std::vector<Member*> _byToken[5];
  std::vector<std::string> _strings;
  std::vector<const Type*> _builtins;
  const Type* _void = nullptr;
  std::vector<std::pair<const TypeInfo*, const Type*>> _described;
};

}  // namespace Metadata
