// Which fields and types are stored, under which names, and how numbers go in and out of fields.
#include <cmath>

#include "reflection/reflection_x.h"
#include "reflection/serializer/serializer_state.h"

using Kind = TypeInfo::Kind;
using namespace SerializerDetail;

namespace Serial {
/// Stands in for an equality-comparer interface that a stored type names.
struct DefaultEqualityComparer : Shared {};
}  // namespace Serial

REFLECT(Serial::DefaultEqualityComparer, Serial::Shared) {}

namespace {

/// Retains the tables for as long as it lives.
struct Retention {
  Retention() { Serializer::Retain(true); }
  ~Retention() { Serializer::Release(true); }
};

/// A list's attributes are those of its elements, seen through the pointers that hold them.
const TypeInfo& ElementOf(const TypeInfo& type) {
  if (!IsArray(type) || !type.element) return type;
  const TypeInfo* element = type.element;
  while (element->kind == Kind::Holder && element->element) element = element->element;
  return *element;
}

bool DerivesFromAny(const TypeInfo& type, const std::vector<const TypeInfo*>& bases) {
  for (const TypeInfo* base : bases) {
    if (type.IsA(*base)) return true;
  }
  return false;
}

bool StoresNoFields(const TypeInfo& type) {
  return DerivesFromAny(type, S().rules.extraExcludeAllFieldsFromAssignablesTo) ||
         ReflectionX::HasAttr<Serializer::ExcludeAllFieldsFromAssignablesTo>(type, true);
}

bool LevelExcludesByDefault(const TypeInfo& level) {
  return ReflectionX::HasAttr<Serializer::ExcludeAllFields>(level, true);
}

bool IsStructure(const TypeInfo& type) {
  return type.kind == Kind::Class && !Serializer::IsConvertableToPrimitve(type);
}

void BuildFields(const TypeInfo& type, const std::string& prefix, ptrdiff_t offset,
                 std::vector<const FieldInfo*>& stack, std::vector<Serializer::FieldProperties>& out) {
  if (StoresNoFields(type)) return;
  ptrdiff_t levelOffset = offset;
  for (const TypeInfo* level = &type; level; levelOffset += level->baseOffset, level = level->base) {
    if (S().rules.extraExcludeAllFields.contains(level)) continue;
    const bool byDefault = LevelExcludesByDefault(*level);
    for (const FieldInfo& field : level->ownFields) {
      const bool keep = byDefault ? field.FindAttribute<Serializer::IncludeField>() != nullptr
                                  : field.FindAttribute<Serializer::Exclude>() == nullptr;
      if (!keep) continue;
      const std::string name = prefix + "." + field.name;
      if (IsStructure(*field.type)) {
        stack.insert(stack.begin(), &field);
        BuildFields(*field.type, name, levelOffset + field.offset, stack, out);
        stack.erase(stack.begin());
        continue;
      }
      Serializer::FieldProperties entry;
      entry.field = &field;
      entry.attribs = field.attributes;
      entry.typeCode = Serializer::CodeOf(*field.type);
      entry.fullName = name;
      entry.offset = levelOffset + field.offset;
      entry.isPrimitive = Serializer::IsConvertableToPrimitve(*field.type);
      entry.fieldStack = stack;
      out.push_back(std::move(entry));
    }
  }
}

void CollectAttributes(const TypeInfo& type, Serializer::TypeProperties& properties) {
  const TypeInfo& source = ElementOf(type);
  properties.attribs = source.attributes;
  for (const TypeInfo* base = source.base; base; base = base->base) {
    for (const auto& attribute : base->attributes) {
      if (std::ranges::find(properties.attribs, attribute) == properties.attribs.end()) {
        properties.inheritedAttribs.push_back(attribute);
      }
    }
  }
}

}  // namespace

const Serializer::TypeProperties* Serializer::GetTypeProperties(const TypeInfo* type) {
  if (!type) return nullptr;
  State& s = S();
  if (const auto found = s.typePropsCache.find(type); found != s.typePropsCache.end()) return found->second.get();
  auto properties = std::make_unique<TypeProperties>();
  properties->type = type;
  properties->assemblyQualifiedName = TypeName(*type);
  CollectAttributes(*type, *properties);
  std::vector<const FieldInfo*> stack;
  if (IsArray(*type)) {
    properties->arrayType = type->element;
    if (const TypeProperties* element = GetTypeProperties(type->element)) properties->fields = element->fields;
  } else if (type->kind == Kind::Enum) {
    // An enumeration in a list is a structure with one field: its number.
    FieldInfo& value = s.syntheticFields.emplace_back();
    value.name = "value__";
    value.type = type;
    value.declaringType = type;
    FieldProperties entry;
    entry.field = &value;
    entry.typeCode = CodeOf(*type);
    entry.fullName = ".value__";
    entry.isPrimitive = true;
    properties->fields.push_back(std::move(entry));
  } else if (type->kind == Kind::Class) {
    BuildFields(*type, "", 0, stack, properties->fields);
  }
  return s.typePropsCache.emplace(type, std::move(properties)).first->second.get();
}

bool Serializer::IsConvertableToPrimitve(const TypeInfo& type) {
  switch (type.kind) {
    case Kind::Bool:
    case Kind::Integer:
    case Kind::Float:
    case Kind::Double:
    case Kind::Enum: return true;
    default: return &type == &TypeOf<Serial::DateTime>();
  }
}

bool Serializer::ExcludedBySerializer(const TypeInfo& type) {
  const Retention retention;
  const RuleTables& rules = S().rules;
  if (rules.extraExclude.contains(&type)) return true;
  if (DerivesFromAny(type, rules.extraExcludeAssignablesTo)) return true;
  if (ElementOf(type).FindAttribute<Exclude>()) return true;
  return ReflectionX::HasAttr<ExcludeAssignablesTo>(type, true);
}

std::vector<const FieldInfo*> Serializer::GetIncludedFields(const TypeInfo& type) {
  const Retention retention;
  std::vector<const FieldInfo*> list;
  GetIncludedFields(type, list);
  return list;
}

void Serializer::GetIncludedFields(const TypeInfo& type, std::vector<const FieldInfo*>& list) {
  if (StoresNoFields(type)) return;
  for (const TypeInfo* level = &type; level; level = level->base) {
    if (S().rules.extraExcludeAllFields.contains(level)) continue;
    const bool byDefault = LevelExcludesByDefault(*level);
    // Each level's table covers its bases too, so a base's fields come once for every level above it.
    for (const FieldProperties& entry : GetTypeProperties(level)->fields) {
      const bool keep = byDefault ? entry.HasAttr<IncludeField>() : !entry.HasAttr<Exclude>();
      if (keep) list.push_back(entry.field);
    }
  }
}

namespace {

std::string ModuleOf(const TypeInfo& type) {
  const size_t dot = type.name.rfind('.');
  return dot == std::string::npos ? std::string() : type.name.substr(0, dot);
}

bool SkippedByPrecache(const TypeInfo& type) {
  const Serializer::RuleTables& rules = S().rules;
  return type.FindAttribute<Serializer::Exclude>() || rules.extraExclude.contains(&type) ||
         DerivesFromAny(type, rules.extraExcludeAssignablesTo);
}

void Precache(const TypeInfo& type, bool recurse, std::unordered_set<const TypeInfo*>& seen) {
  seen.insert(&type);
  if (SkippedByPrecache(type)) return;
  const Serializer::TypeProperties* properties = Serializer::GetTypeProperties(&type);
  if (IsArray(type) && type.element && !seen.contains(type.element)) Precache(*type.element, true, seen);
  if (!recurse) return;
  const Serializer::RuleTables& rules = S().rules;
  if (ReflectionX::HasAttr<Serializer::ExternalResourceAcquisitor>(type, true) ||
      ReflectionX::HasAttr<Serializer::ExcludeAllFieldsFromAssignablesTo>(type, true) ||
      rules.extraExcludeAllFields.contains(&type) ||
      DerivesFromAny(type, rules.extraExcludeAllFieldsFromAssignablesTo)) {
    return;
  }
  const bool byDefault = ReflectionX::HasAttr<Serializer::ExcludeAllFields>(type, true);
  for (const Serializer::FieldProperties& entry : properties->fields) {
    const bool keep = byDefault ? entry.HasAttr<Serializer::IncludeField>() : !entry.HasAttr<Serializer::Exclude>();
    if (!keep || entry.isPrimitive) continue;
    const TypeInfo* target = &entry.type();
    while (target->kind == Kind::Holder && target->element) target = target->element;
    if (target->kind == Kind::Reference && target->element) target = target->element;
    if (seen.contains(target)) continue;
    if (target->name.starts_with("IEqualityComparer")) {
      Precache(*Serializer::GetDefaultComparerType(*target), true, seen);
    } else if (target->kind == Kind::Class || IsArray(*target)) {
      Precache(*target, true, seen);
    }
  }
}

}  // namespace

void Serializer::PrecacheTypes(const std::vector<const TypeInfo*>& rootTypes,
                               const std::vector<const TypeInfo*>& nonRecursiveTypes,
                               const std::vector<std::string>& modules) {
  State& s = S();
  std::unordered_set<const TypeInfo*> seen;
  for (const TypeInfo* type : rootTypes) {
    if (type && !seen.contains(type)) Precache(*type, true, seen);
  }
  for (const TypeInfo* type : nonRecursiveTypes) {
    if (type && !seen.contains(type)) Precache(*type, false, seen);
  }
  std::unordered_set<std::string> searched(modules.begin(), modules.end());
  for (const auto& [type, properties] : s.typePropsCache) searched.insert(ModuleOf(*type));
  const TypeInfo& root = TypeOf<Serial::Shared>();
  std::vector<const TypeInfo*> cached;
  for (const auto& [type, properties] : s.typePropsCache) cached.push_back(type);
  for (const TypeInfo* type : TypeInfo::All()) {
    if (type->kind != Kind::Class || type == &root || !searched.contains(ModuleOf(*type))) continue;
    if (SkippedByPrecache(*type) || s.typePropsCache.contains(type) || seen.contains(type)) continue;
    for (const TypeInfo* base : cached) {
      if (base == &root || base == type || !type->IsA(*base)) continue;
      Precache(*type, !ReflectionX::HasAttr<ExcludeAllFieldsFromAssignablesTo>(*base, true), seen);
      break;
    }
  }
}

const TypeInfo* Serializer::GetDefaultComparerType(const TypeInfo&) {
  return &TypeOf<Serial::DefaultEqualityComparer>();
}

size_t Serializer::TypeProperties::GetLength(const void* value) const {
  return IsArray(*type) ? type->count(value) : 1;
}

primitive Serializer::FieldProperties::GetPrimitive(const void* owner) const {
  const void* address = In(owner);
  const TypeInfo& fieldType = type();
  if (fieldType.kind == Kind::Bool) return primitive(*static_cast<const bool*>(address));
  if (&fieldType == &TypeOf<Serial::DateTime>()) {
    return primitive(static_cast<const Serial::DateTime*>(address)->binary);
  }
  uint64_t bits = 0;
  std::memcpy(&bits, address, std::min(fieldType.size, sizeof bits));
  return primitive(bits);
}

namespace {

bool IsNamedOrFlags(const TypeInfo& type, int64_t value) {
  if (type.enumerators.empty()) return true;
  uint64_t covered = 0;
  for (const auto& enumerator : type.enumerators) {
    if (enumerator.value == value) return true;
    covered |= static_cast<uint64_t>(enumerator.value);
  }
  return value != 0 && (static_cast<uint64_t>(value) & ~covered) == 0;
}

}  // namespace

void Serializer::FieldProperties::SetPrimitive(void* owner, TypeCode code, primitive value) const {
  const TypeInfo& fieldType = type();
  if (code != typeCode) {
    throw SerializerError(Format("A value of code {0} cannot be set into {1}", static_cast<int>(code), fullName));
  }
  void* address = In(owner);
  if (fieldType.kind == Kind::Bool) {
    *static_cast<bool*>(address) = value.As<uint8_t>() != 0;
  } else if (&fieldType == &TypeOf<Serial::DateTime>()) {
    static_cast<Serial::DateTime*>(address)->binary = value.As<int64_t>();
  } else {
    if ((fieldType.kind == Kind::Float && !std::isfinite(value.As<float>())) ||
        (fieldType.kind == Kind::Double && !std::isfinite(value.As<double>()))) {
      throw SerializerError(Format("{0} is not a finite number", fullName));
    }
    if (fieldType.kind == Kind::Enum) {
      uint64_t bits = 0;
      std::memcpy(&bits, &value, fieldType.size);
      int64_t number = static_cast<int64_t>(bits);
      if (fieldType.isSigned && fieldType.size < 8) {
        const int shift = 64 - static_cast<int>(fieldType.size) * 8;
        number = static_cast<int64_t>(bits << shift) >> shift;
      }
      if (!IsNamedOrFlags(fieldType, number)) throw SerializerError(Format("{0} is no {1}", number, fieldType.name));
    }
    std::memcpy(address, &value, fieldType.size);
  }
}
