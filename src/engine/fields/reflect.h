/*
 * Builds the run-time tables of types from templates and macros. REFLECT and ENUM_NAMES each
 * define a static whose initializer fills the type's entry in the registry while the program's
 * statics are set up. Numbers, strings, containers, holders and references need no macro: `TypeOf`
 * works out their kind from their shape on first use and stores functions that handle them through
 * `void*`. Both ways meet in the one `TypeInfo` entry of a type, so a table can point at a class
 * whose own REFLECT has not run yet.
 */
#pragma once

#include <array>
#include <cstddef>
#include <map>

#include "engine/core/format.h"
#include "engine/core/ordered.h"
#include "engine/fields/type_info.h"

// Field tables: the only reflection in the game. They serve content files, cloning, save records, animation events
// and button bindings. A class lists what those may touch, in its .cpp file and outside any namespace:
//
//   REFLECT(Sentry, Component) {      // the base is left out when there is none
//     FIELD(walkSpeed);
//     FIELD(_lantern);                // private members need `REFLECTED` at the top of the class
//     METHOD(OnAnimRaiseLantern);
//   }
//   ENUM_NAMES(Sentry::Mood, Calm, Wary, Alarmed);
//
// A field that is not listed is not cloned: it starts from its default in every instance of a template.

class Asset;

template <class T>
struct Reflect;

template <class T>
const TypeInfo& TypeOf();

namespace Fields::Detail {

// A type without a default constructor, such as an abstract class, gets a size but no way to be
// made. Classes of objects only get `createObject`; their `create` and `destroy` stay null, so
// `AnyValue` and `Fields::Emplace` refuse them.
template <class T>
void DescribeLifetime(TypeInfo& type) {
  type.size = sizeof(T);
  if constexpr (std::is_default_constructible_v<T>) {
    if constexpr (std::is_base_of_v<Object, T>) {
      type.createObject = []() -> Object* { return T::template Make<T>(); };
    } else {
      type.create = []() -> void* { return new T(); };
      type.destroy = [](void* value) { delete static_cast<T*>(value); };
    }
  }
}

template <class T, class Base = void>
void DescribeBase(TypeInfo& type) {
  if constexpr (!std::is_void_v<Base>) {
    // The offset is measured by casting a made-up address, with no instance at hand. It must not
    // be zero, because a cast of null stays null and hides the offset. For a base that lies 8
    // bytes in, the cast gives 4104, and 4104 - 4096 = 8. A virtual base cannot be measured this
    // way, since finding it takes a real object.
    constexpr uintptr_t anywhere = 4096;
    type.base = &TypeOf<Base>();
    type.baseOffset = reinterpret_cast<uintptr_t>(static_cast<Base*>(reinterpret_cast<T*>(anywhere))) - anywhere;
  }
}

template <class T, class Base = void>
bool Register(const char* name, void (*describe)(TypeInfo&)) {
  TypeInfo& type = TypeInfo::Entry(typeid(T));
  type.Publish(name);
  DescribeLifetime<T>(type);
  DescribeBase<T, Base>(type);
  // The body of REFLECT runs last, so what it sets in the table stands over what was filled in
  // above.
  describe(type);
  return true;
}

template <class T>
bool RegisterEnum(const char* name, const char* names, std::initializer_list<T> values) {
  std::vector<int64_t> numbers;
  for (const T value : values) numbers.push_back(static_cast<int64_t>(value));
  // `TypeOf` comes first because it sets the kind, size and signedness; the names are then added
  // to the same entry.
  const_cast<TypeInfo&>(TypeOf<T>()).PublishEnum(name, names, numbers);
  return true;
}

// Declared for `decltype` only, so it has no body. The decay turns a parameter `const X&` into
// `X`, the type that the table names and the argument must point to. It does not match a const
// method, so one that takes an argument has to be non-const.
template <class Result, class Class, class Parameter>
std::decay_t<Parameter> ParameterOf(Result (Class::*)(Parameter));

template <class Self, auto method>
MethodInfo& AddMethod(TypeInfo& table, const char* name) {
  // A method that can be called with the object alone is entered without a parameter type. As the
  // method is a template argument, the lambdas capture nothing and can be stored as plain function
  // pointers. Results are dropped.
  if constexpr (std::is_invocable_v<decltype(method), Self&>) {
    return table.AddMethod(name, nullptr, [](void* self, void*) { (void)(static_cast<Self*>(self)->*method)(); });
  } else {
    using Parameter = decltype(ParameterOf(method));
    return table.AddMethod(name, &TypeOf<Parameter>(), [](void* self, void* argument) {
      (void)(static_cast<Self*>(self)->*method)(*static_cast<Parameter*>(argument));
    });
  }
}

template <class List>
void DescribeList(TypeInfo& type) {
  using Element = typename List::value_type;
  type.kind = TypeInfo::Kind::List;
  type.element = &TypeOf<Element>();
  type.count = [](const void* list) { return static_cast<const List*>(list)->size(); };
  type.resize = []([[maybe_unused]] void* list, [[maybe_unused]] size_t count) {
    // `clear` tells a vector from a `std::array`, whose length is fixed and which therefore
    // ignores the call.
    if constexpr (requires(List& resizable) { resizable.clear(); }) static_cast<List*>(list)->resize(count);
  };
  type.visitElement = [](void* list, size_t index, TypeInfo::Visitor visit) {
    auto&& element = (*static_cast<List*>(list))[index];
    if constexpr (std::is_same_v<List, std::vector<bool>>) {
      // A `std::vector<bool>` packs its flags and has no `bool` to point at. The visitor gets a
      // local copy, which is written back afterwards, so the pointer must not be kept beyond the
      // visit.
      bool flag = element;
      visit(&flag);
      element = flag;
    } else {
      visit(&element);
    }
  };
}

template <class Map>
void DescribeMap(TypeInfo& type) {
  using Key = typename Map::key_type;
  type.kind = TypeInfo::Kind::Map;
  type.key = &TypeOf<Key>();
  type.element = &TypeOf<typename Map::mapped_type>();
  type.count = [](const void* map) { return static_cast<const Map*>(map)->size(); };
  type.resize = [](void* map, size_t) { static_cast<Map*>(map)->clear(); };
  type.visitEntries = [](void* map, FunctionRef<void(void*, void*)> visit) {
    // The visitor gets the key as a plain pointer but must not change it, as the map finds its
    // entries by it.
    for (auto& [key, value] : *static_cast<Map*>(map)) visit(const_cast<Key*>(&key), &value);
  };
  type.addEntry = [](void* map, TypeInfo::Visitor fillKey, TypeInfo::Visitor fillValue) {
    // The key is completed in a local before the map sees it, because its value decides where the
    // entry goes. If the key is already there, `fillValue` works on the existing value.
    Key key{};
    fillKey(&key);
    fillValue(&(*static_cast<Map*>(map))[key]);
  };
}

template <class Holder>
void DescribeHolder(TypeInfo& type) {
  using Element = std::remove_cvref_t<decltype(*std::declval<Holder>())>;
  type.kind = TypeInfo::Kind::Holder;
  type.element = &TypeOf<Element>();
  type.held = [](const void* address) -> TypeInfo::Instance {
    const Holder& holder = *static_cast<const Holder*>(address);
    if (!holder) return {};
    auto* value = const_cast<Element*>(&*holder);
    // For a polymorphic element this answers the class of the actual object and the address where
    // that whole object starts. A `shared_ptr` to a base that holds a derived object can so be
    // copied with the derived fields.
    if constexpr (std::is_polymorphic_v<Element>) return {&TypeInfo::Entry(typeid(*value)), dynamic_cast<void*>(value)};
    return {&TypeOf<Element>(), value};
  };
  type.hold = [](void* address, void* element) {
    Holder& holder = *static_cast<Holder*>(address);
    if constexpr (std::is_same_v<Holder, std::optional<Element>>) {
      // An optional stores its value inside itself, so the new element is moved in and its
      // allocation freed here. Smart pointers keep the allocation, which is why `element` must
      // come from `new`.
      const std::unique_ptr<Element> value(static_cast<Element*>(element));
      holder = value ? Holder(std::move(*value)) : std::nullopt;
    } else {
      holder = element ? Holder(static_cast<Element*>(element)) : Holder();
    }
  };
}

// The order of the tests counts. A string and a `std::map` with integer keys also have `max_size`
// and accept `[0]`, so both must be caught before the test for lists.
template <class T>
void Describe(TypeInfo& type) {
  using Kind = TypeInfo::Kind;
  if constexpr (std::is_enum_v<T>) {
    type.kind = Kind::Enum;
    type.isSigned = std::is_signed_v<std::underlying_type_t<T>>;
  } else if constexpr (std::is_arithmetic_v<T>) {
    type.kind = std::is_same_v<T, bool>    ? Kind::Bool
                : std::is_integral_v<T>    ? Kind::Integer
                : std::is_same_v<T, float> ? Kind::Float
                                           : Kind::Double;
    type.isSigned = std::is_signed_v<T>;
  } else if constexpr (std::is_same_v<T, std::string>) {
    type.kind = Kind::String;
  } else if constexpr (std::is_base_of_v<Handle, T>) {
    using Target = typename T::Target;
    type.kind = Kind::Reference;
    type.element = &TypeInfo::Entry(typeid(Target));
    // The address of the target type can differ from that of the `Object`, hence the cast. It
    // gives null for null and for an object of another type.
    type.view = [](Object* object) -> void* { return dynamic_cast<Target*>(object); };
    type.targetsSceneMember = !std::is_base_of_v<Asset, Target>;
  } else if constexpr (requires { requires std::is_same_v<typename T::ReflectedInline, T>; }) {
    // The test compares the alias with `T` itself, so a class that merely inherits
    // `ReflectedInline` does not pass for its base. Such a type is not published and cannot be
    // found by name.
    type.hasTable = true;
    T::template DescribeFields<T>(type);
  } else if constexpr (requires(T& map) { map[std::declval<typename T::key_type>()]; }) {
    DescribeMap<T>(type);
  } else if constexpr (requires(T& list) { list.max_size(), list[0]; }) {
    DescribeList<T>(type);
  } else if constexpr (requires(T& holder) { *holder, holder.reset(); }) {
    DescribeHolder<T>(type);
  } else {
    static_assert(std::is_class_v<T>, "This type cannot be in a field table");
    // Leaving here keeps the entry as it is. `Register` fills in size, lifetime and fields, before
    // or after this call.
    return;  // REFLECT describes it
  }
  DescribeLifetime<T>(type);
}

}  // namespace Fields::Detail

template <class T>
const TypeInfo& TypeOf() {
  static TypeInfo* type = nullptr;
  if (!type) {
    // The pointer is set before the type is described, so that types which contain themselves come
    // to an end. With an inline table for a node that has a vector of nodes, describing the node
    // asks for the vector, which asks for the node again and gets this entry, still being filled.
    type = &TypeInfo::Entry(typeid(T));
    Fields::Detail::Describe<T>(*type);
  }
  return *type;
}

template <class Enum>
std::string EnumName(Enum value) {
  return EnumValueName(typeid(Enum), static_cast<int64_t>(value));
}

template <class Enum>
std::optional<Enum> ParseEnum(std::string_view name) {
  // Only a single name is matched. A joined text such as "A, B", which `EnumName` gives for
  // combined flags, yields nothing.
  const auto value = TypeOf<Enum>().ValueOf(name);
  return value ? std::optional(static_cast<Enum>(*value)) : std::nullopt;
}

/// The named values, in the order of their table.
template <class Enum>
std::vector<Enum> EnumValues() {
  std::vector<Enum> values;
  for (const auto& enumerator : TypeOf<Enum>().enumerators) values.push_back(static_cast<Enum>(enumerator.value));
  return values;
}

/// Whether `value` is one of the named values: the check for an enumeration that came from a peer or a file.
template <class Enum>
bool IsDefined(Enum value) {
  // Combined flags do not count as named: with only 1 and 2 in the table, 3 is refused.
  for (const auto& enumerator : TypeOf<Enum>().enumerators) {
    if (enumerator.value == static_cast<int64_t>(value)) return true;
  }
  return false;
}

/// Opens a class's private members to its field table.
#define REFLECTED  \
  template <class> \
  friend struct ::Reflect;

// The macro ends in the head of `Describe`, so the braces written after it become that function's
// body. `__VA_OPT__` adds the comma only when a base is given. It must stand outside any
// namespace, since it specializes the global `Reflect`.
#define REFLECT(Type, ...)                                                          \
  template <>                                                                       \
  struct Reflect<Type> {                                                            \
    using Self = Type;                                                              \
    static void Describe(TypeInfo& table);                                          \
    static inline const bool isRegistered =                                         \
        Fields::Detail::Register<Type __VA_OPT__(, ) __VA_ARGS__>(#Type, Describe); \
  };                                                                                \
  void Reflect<Type>::Describe([[maybe_unused]] TypeInfo& table)

/// The table of a class template, in a public part of its body: `REFLECT_INLINE(Sided) { FIELD(left); FIELD(right); }`.
#define REFLECT_INLINE(Type)    \
  using ReflectedInline = Type; \
  template <class Self>         \
  static void DescribeFields(TypeInfo& table)

// Relies on the names `Self` and `table`, which both REFLECT macros provide. The entry it yields
// can be refined on the spot with `With` or `Named`.
#define FIELD(member) table.AddField(#member, TypeOf<decltype(Self::member)>(), offsetof(Self, member))
/// A field `_size` behind accessors, which files call `size` as code does.
#define PROPERTY(name) table.AddField(#name, TypeOf<decltype(Self::_##name)>(), offsetof(Self, _##name))
#define METHOD(member) Fields::Detail::AddMethod<Self, &Self::member>(table, #member)
/// For an overloaded method, or one with default arguments: what a call by this name does, given `self`.
#define METHOD_AS(name, statement)                          \
  table.AddMethod(name, nullptr, [](void* address, void*) { \
    Self& self = *static_cast<Self*>(address);              \
    statement;                                              \
  })

// The list is used twice, as text and as values, so names and numbers have the same count and
// order, which `PublishEnum` depends on.
#define ENUM_NAMES(Type, ...)                                                        \
  template <>                                                                        \
  struct Reflect<Type> {                                                             \
    static inline const bool isRegistered = [] {                                     \
      using enum Type;                                                               \
      return Fields::Detail::RegisterEnum<Type>(#Type, #__VA_ARGS__, {__VA_ARGS__}); \
    }();                                                                             \
  }
