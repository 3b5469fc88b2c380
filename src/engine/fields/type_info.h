#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/function_ref.h"
#include "engine/core/object.h"

/// The base of plain data records that are handed around without their class being known, such as save records.
struct Record {
  virtual ~Record() = default;
  /// The field table of the record's own class.
  const TypeInfo& typeInfo() const;
};

/// The base of marks that a table puts on a type, field or method for some tool to find.
struct Attribute {
  virtual ~Attribute() = default;
};

/// What types, fields and methods have in common.
struct MemberInfo {
  std::string name;
  std::vector<std::shared_ptr<const Attribute>> attributes;

  template <class Mark>
  const Mark* FindAttribute() const {
    for (const auto& attribute : attributes) {
      if (const auto* mark = dynamic_cast<const Mark*>(attribute.get())) return mark;
    }
    return nullptr;
  }
  /// `FIELD(cache).With(Serializer::Exclude())`
  template <class Mark>
  MemberInfo& With(Mark mark) {
    attributes.push_back(std::make_shared<Mark>(std::move(mark)));
    return *this;
  }
  /// `FIELD(goto_).Named("goto")`: another key for files and logs.
  MemberInfo& Named(std::string key) {
    name = std::move(key);
    return *this;
  }
};

struct FieldInfo : MemberInfo {
  const TypeInfo* type = nullptr;
  const TypeInfo* declaringType = nullptr;
  ptrdiff_t offset = 0;

  /// The field inside `instance`, which is of the type whose list this entry came from.
  void* In(void* instance) const { return static_cast<char*>(instance) + offset; }
  const void* In(const void* instance) const { return static_cast<const char*>(instance) + offset; }
};

/// A method that clips and buttons can call by name. It takes one argument or none.
struct MethodInfo : MemberInfo {
  const TypeInfo* parameter = nullptr;
  ptrdiff_t offset = 0;  ///< Of the declaring class inside the listing one.
  void (*call)(void* self, void* argument) = nullptr;

  void Invoke(void* instance, void* argument = nullptr) const { call(static_cast<char*>(instance) + offset, argument); }
};

/// All that is known about a type at run time. Values travel as `void*` to an instance of exactly that type.
class TypeInfo : public MemberInfo {
 public:
  enum class Kind {
    Bool,
    Integer,
    Float,
    Double,
    String,
    Enum,
    Class,      ///< Has `fields()`.
    List,       ///< std::vector, std::array: `element`.
    Map,        ///< OrderedMap, std::map: `key` and `element`.
    Holder,     ///< std::optional, std::shared_ptr, std::unique_ptr: an `element` or nothing.
    Reference,  ///< Ref: `element` is the target's type.
  };

  struct Enumerator {
    std::string name;
    int64_t value;
  };

  /// An instance together with its own class.
  struct Instance {
    const TypeInfo* type = nullptr;
    void* address = nullptr;
  };

  using Visitor = FunctionRef<void(void*)>;

  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(const std::type_info& type);
  /// The entry for a C++ type. It starts as a class without a table until REFLECT or TypeOf describes it.
  static TypeInfo& Entry(const std::type_info& type);
  /// The classes and enumerations that have tables, by name.
  static std::vector<const TypeInfo*> All();

  /// Enters the type under its name, with "::" written as a point.
  void Publish(std::string_view cppName);
  void PublishEnum(std::string_view cppName, std::string_view names, std::span<const int64_t> values);
  FieldInfo& AddField(const char* name, const TypeInfo& type, ptrdiff_t offset);
  MethodInfo& AddMethod(const char* name, const TypeInfo* parameter, void (*call)(void*, void*));

  // Classes
  /// Inherited fields first, then in the order of declaration.
  const std::vector<FieldInfo>& fields() const;
  const std::vector<MethodInfo>& methods() const;
  const FieldInfo* FindField(std::string_view name) const;
  const MethodInfo* FindMethod(std::string_view name) const;
  /// Whether this is `other` or derives from it, going by the bases that the tables name.
  bool IsA(const TypeInfo& other) const;
  /// `instance` as its base `other`; null when that is no base.
  void* CastToBase(void* instance, const TypeInfo& other) const;

  // Integers and enumerations
  int64_t ReadInteger(const void* value) const;
  /// False, and nothing is written, when the number does not fit.
  bool WriteInteger(void* value, int64_t number) const;
  std::optional<int64_t> ValueOf(std::string_view enumerator) const;
  std::string NameOf(int64_t value) const;

  Kind kind = Kind::Class;
  size_t size = 0;
  bool isSigned = false;
  bool hasTable = false;
  const TypeInfo* base = nullptr;
  ptrdiff_t baseOffset = 0;
  const TypeInfo* key = nullptr;
  const TypeInfo* element = nullptr;
  std::vector<FieldInfo> ownFields;
  std::vector<MethodInfo> ownMethods;
  std::vector<Enumerator> enumerators;

  /// `new T` and `delete`; null for a class that cannot be made.
  void* (*create)() = nullptr;
  void (*destroy)(void*) = nullptr;
  /// For classes of objects: a new one, which the caller hands to its owner.
  Object* (*createObject)() = nullptr;
  /// Set for a value that is copied whole instead of field by field.
  void (*assign)(void* to, const void* from) = nullptr;
  /// Reads a class from a single text in content, such as "#ff8800". False when the text is not valid.
  bool (*parse)(void* value, std::string_view text) = nullptr;

  // Lists and maps. An array ignores `resize`; a map only takes 0.
  size_t (*count)(const void* container) = nullptr;
  void (*resize)(void* container, size_t count) = nullptr;
  void (*visitElement)(void* list, size_t index, Visitor visit) = nullptr;
  void (*visitEntries)(void* map, FunctionRef<void(void* key, void* value)> visit) = nullptr;
  void (*addEntry)(void* map, Visitor fillKey, Visitor fillValue) = nullptr;

  // Holders
  Instance (*held)(const void* holder) = nullptr;
  /// Takes over a new `element` made by `create`, or empties the holder when given null.
  void (*hold)(void* holder, void* element) = nullptr;

  // References: the object seen as the target type, or null.
  void* (*view)(Object* object) = nullptr;
  bool targetsSceneMember = false;  ///< A scene object, component or interface, as against an asset.

 private:
  mutable std::optional<std::vector<FieldInfo>> _fields;
  mutable std::optional<std::vector<MethodInfo>> _methods;
};

/// A default value of any type that can be made, for callers that know the type only at run time.
class AnyValue {
 public:
  explicit AnyValue(const TypeInfo& type);
  void* get() const { return _value.get(); }

 private:
  std::unique_ptr<void, void (*)(void*)> _value;
};

namespace Fields {

inline void* AddressOf(const Object& object) { return const_cast<void*>(dynamic_cast<const void*>(&object)); }
inline void* AddressOf(const Record& record) { return const_cast<void*>(dynamic_cast<const void*>(&record)); }

/// Points the Ref at `reference` to `target`. False, and nothing changes, when the target is of the wrong type.
bool SetReference(const TypeInfo& type, void* reference, Object* target);
/// Fills `holder` with a new value of `concrete`, its element type or one derived from it, and answers that value.
void* Emplace(const TypeInfo& type, void* holder, const TypeInfo& concrete);

/// Copies the declared fields, deeply. Each Ref that has a target goes through `remap`.
void Copy(const TypeInfo& type, void* to, const void* from, FunctionRef<Object*(Object*)> remap);
void Copy(const TypeInfo& type, void* to, const void* from);

/// Mixes the declared fields into a hash that is the same in every run. A Ref counts by its target's name.
uint64_t Hash(const TypeInfo& type, const void* value, uint64_t hash);

/// A new record of the class with that name; null when there is none or it is no Record.
std::shared_ptr<Record> CreateRecord(std::string_view className);

}  // namespace Fields
