/*
 * Keeps the one registry of type entries and answers questions about them. Static initializers
 * reach it first, through `Entry`, `Publish`, `AddField` and `AddMethod`; later code looks types
 * up by name or C++ type and reads their members. Each entry stores only its own fields and
 * methods, and the lists that include the bases are joined on first request and then kept. For
 * that reason tables have to be complete before anyone reads their members.
 */
#include "engine/fields/type_info.h"

#include <cxxabi.h>

#include <cstring>
#include <map>
#include <typeindex>
#include <unordered_map>

#include "engine/core/log.h"

namespace {

// `byType` owns the entries and the other two maps point into it. That works because an
// `unordered_map` does not move its elements when it grows. Should a type have several `type_info`
// objects, they all lead to the same entry.
struct Registry {
  std::unordered_map<std::type_index, TypeInfo> byType;
  std::unordered_map<const std::type_info*, TypeInfo*> byAddress;  // spares hashing the name
  std::map<std::string, const TypeInfo*, std::less<>> byName;
};

Registry& TheRegistry() {
  static auto* registry = new Registry;  // outlives every static that uses a table
  return *registry;
}

std::string CompilerName(const std::type_info& type) {
  // The library allocates the readable name with `malloc`, so it is released with `free`. If there
  // is none, the raw name serves.
  const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                    std::free);
  return name ? name.get() : type.name();
}

/// The base's members, moved to where the base lies, followed by the type's own. An own one hides a base's namesake.
template <class Member>
std::vector<Member> Inherit(std::vector<Member> members, ptrdiff_t baseOffset, const std::vector<Member>& own) {
  std::erase_if(members, [&](const Member& member) { return std::ranges::count(own, member.name, &Member::name) > 0; });
  // `members` is a copy, so the base's own list keeps its offsets. With a base 8 bytes in, its
  // field at 16 is listed here at 24.
  for (Member& member : members) member.offset += baseOffset;
  members.insert(members.end(), own.begin(), own.end());
  return members;
}

template <class Member>
const Member* Named(const std::vector<Member>& members, std::string_view name) {
  const auto found = std::ranges::find(members, name, &Member::name);
  return found == members.end() ? nullptr : &*found;
}

/// `return_` is written "return" in files and logs.
std::string KeyFor(std::string_view cppName) {
  if (cppName.ends_with('_')) cppName.remove_suffix(1);
  return std::string(cppName);
}

}  // namespace

// `typeid` looks at the actual object, so a call through a base pointer still gives the derived
// class.
const TypeInfo& Object::typeInfo() const { return TypeInfo::Entry(typeid(*this)); }
const TypeInfo& Record::typeInfo() const { return TypeInfo::Entry(typeid(*this)); }

std::string EnumValueName(const std::type_info& enumeration, int64_t value) {
  return TypeInfo::Entry(enumeration).NameOf(value);
}

// Nested types are found under their published form, "Curve.Key" and not "Curve::Key".
const TypeInfo* TypeInfo::Find(std::string_view name) {
  const auto found = TheRegistry().byName.find(name);
  return found == TheRegistry().byName.end() ? nullptr : found->second;
}

const TypeInfo* TypeInfo::Find(const std::type_info& type) {
  const TypeInfo& entry = Entry(type);
  // `Entry` makes an entry for a type it has not met, so its existence says nothing; the flag
  // shows whether there is a table.
  return entry.hasTable ? &entry : nullptr;
}

TypeInfo& TypeInfo::Entry(const std::type_info& type) {
  TypeInfo*& entry = TheRegistry().byAddress[&type];
  if (!entry) entry = &TheRegistry().byType[type];
  // This name is a stopgap for types that were not published. `Publish` overwrites it whenever it
  // runs.
  if (entry->name.empty()) entry->name = CompilerName(type);
  return *entry;
}

std::vector<const TypeInfo*> TypeInfo::All() {
  std::vector<const TypeInfo*> all;
  for (const auto& [name, type] : TheRegistry().byName) all.push_back(type);
  return all;
}

void TypeInfo::Publish(std::string_view cppName) {
  name = cppName;
  for (size_t place; (place = name.find("::")) != name.npos;) name.replace(place, 2, ".");
  hasTable = true;
  TheRegistry().byName[name] = this;
}

void TypeInfo::PublishEnum(std::string_view cppName, std::string_view names, std::span<const int64_t> values) {
  Publish(cppName);
  for (const int64_t value : values) {
    // Takes one name per value. From "Linear, Smooth, Step" the first pass cuts "Linear" and
    // leaves ", Smooth, Step"; the next skips the comma and space and cuts "Smooth". There must be
    // at least as many names as values.
    names.remove_prefix(names.find_first_not_of(", "));
    const std::string_view first = names.substr(0, names.find_first_of(", "));
    enumerators.push_back({KeyFor(first), value});
    names.remove_prefix(first.size());
  }
}

FieldInfo& TypeInfo::AddField(const char* fieldName, const TypeInfo& type, ptrdiff_t offset) {
  // The reference holds only until the next field is added, as the vector may then move its
  // elements.
  return ownFields.emplace_back(FieldInfo{{KeyFor(fieldName)}, &type, this, offset});
}

MethodInfo& TypeInfo::AddMethod(const char* methodName, const TypeInfo* parameter, void (*call)(void*, void*)) {
  return ownMethods.emplace_back(MethodInfo{{KeyFor(methodName)}, parameter, 0, call});
}

const std::vector<FieldInfo>& TypeInfo::fields() const {
  // Joined once and kept, along with the list of each base on the way. A field added after that,
  // here or in a base, would not show up.
  if (!_fields) _fields = base ? Inherit(base->fields(), baseOffset, ownFields) : ownFields;
  return *_fields;
}

const std::vector<MethodInfo>& TypeInfo::methods() const {
  if (!_methods) _methods = base ? Inherit(base->methods(), baseOffset, ownMethods) : ownMethods;
  return *_methods;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const { return ::Named(fields(), fieldName); }
const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const { return ::Named(methods(), methodName); }

bool TypeInfo::IsA(const TypeInfo& other) const { return this == &other || (base && base->IsA(other)); }

void* TypeInfo::CastToBase(void* instance, const TypeInfo& other) const {
  if (this == &other) return instance;
  // Each step adds the offset of one base. With a base at 8 whose own base lies at 16, the result
  // is 24 bytes into the instance.
  return base ? base->CastToBase(static_cast<char*>(instance) + baseOffset, other) : nullptr;
}

int64_t TypeInfo::ReadInteger(const void* value) const {
  uint64_t bits = 0;
  std::memcpy(&bits, value, size);
  // Shifting up and back down copies the sign bit into the unused bytes. For a one-byte 0xFF the
  // shift is 56, which gives -1 when signed; unsigned it stays 255. The size must be from 1 to 8.
  const size_t spare = 64 - 8 * size;
  return isSigned ? static_cast<int64_t>(bits << spare) >> spare : static_cast<int64_t>(bits);
}

bool TypeInfo::WriteInteger(void* value, int64_t number) const {
  // Reads the number's low bytes as this type would and compares. For an unsigned byte, 300 comes
  // back as 44 and -1 as 255, so both are refused. In eight unsigned bytes, values above the
  // `int64_t` range travel as negative numbers.
  if (ReadInteger(&number) != number) return false;
  std::memcpy(value, &number, size);
  return true;
}

std::optional<int64_t> TypeInfo::ValueOf(std::string_view enumerator) const {
  const Enumerator* found = ::Named(enumerators, enumerator);
  return found ? std::optional(found->value) : std::nullopt;
}

std::string TypeInfo::NameOf(int64_t value) const {
  const auto exact = std::ranges::find(enumerators, value, &Enumerator::value);
  if (exact != enumerators.end()) return exact->name;

  // An enumeration that counts 1, 2, 3 is not one of flags.
  std::string names;
  int64_t unnamed = value;
  for (const Enumerator& flag : enumerators) {
    if (flag.value == 3) return std::to_string(value);
    // Zero and values of several bits are skipped. With A = 1, B = 2 and C = 4, the value 5
    // becomes "A, C", while 9 leaves the bit 8 unnamed and is written as "9".
    if (!std::has_single_bit(static_cast<uint64_t>(flag.value)) || (unnamed & flag.value) == 0) continue;
    names += names.empty() ? flag.name : ", " + flag.name;
    unnamed &= ~flag.value;
  }
  return unnamed == 0 && !names.empty() ? names : std::to_string(value);
}

// When `create` is null so is `destroy`, but a `unique_ptr` does not call its deleter for a null
// pointer, so the throw below is harmless.
AnyValue::AnyValue(const TypeInfo& type) : _value(type.create ? type.create() : nullptr, type.destroy) {
  if (!_value) throw TracedError(Format("A {0} cannot be made: it needs a field table", type.name));
}
