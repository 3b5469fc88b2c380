#pragma once

// Turns a coroutine method or a state object into a routine: `ROUTINE`, `Routine::StateObject` and `Skein::Create`.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "routine/core/skein4r.h"
#include "routine/support/descriptor.h"

namespace Routine {

/// Base of a routine with named states or set-up code. The derived struct has one coroutine a section and
///  - `static void Declare(Routine::Declaration<Self> routine)`, which lists the sections;
///  - optionally `struct Locals {...} locals`, which outlive jumps and are restored by a reset;
///  - optionally `auto Arguments() { return std::tie(...); }` over its arguments and, last, its `Return` slot.
template <class Owner = void>
struct StateObject {
  std::conditional_t<std::is_base_of_v<Object, Owner>, Ref<Owner>, Owner*> self{};

  std::tuple<> Arguments() { return {}; }
};

namespace Detail {

/// The template argument in a function's signature as the compiler spells it.
std::string_view SpelledArgument(std::string_view signature);
/// `&Game::Run::Menu_` becomes "Menu".
std::string UnqualifiedName(std::string_view qualifiedName);

template <auto Value>
std::string_view NameOfValue() {
  return SpelledArgument(__PRETTY_FUNCTION__);
}
template <class Type>
std::string_view NameOfType() {
  return SpelledArgument(__PRETTY_FUNCTION__);
}

template <class S>
struct InstanceOf : Instance {
  static S& From(Instance& instance) { return static_cast<InstanceOf&>(instance).object; }
  S object{};
};

template <class S>
  requires requires(S state) { state.locals; }
struct InstanceOf<S> : Instance {
  using Locals = decltype(S::locals);

  static S& From(Instance& instance) { return static_cast<InstanceOf&>(instance).object; }
  void RecordLocals() override { recorded = object.locals; }
  void RestoreLocals() override { object.locals = recorded; }
  void ResetLocals() override { object.locals = Locals{}; }

  S object{};
  Locals recorded{};
};

template <class T>
constexpr bool IsReturnSlot = false;
template <class RT>
constexpr bool IsReturnSlot<Return<RT>&> = true;

/// At most four arguments, and then one `Return` slot.
template <class... Parameters>
constexpr bool ValidRoutineParameters() {
  if constexpr (sizeof...(Parameters) <= 4) {
    return true;
  } else if constexpr (sizeof...(Parameters) == 5) {
    return IsReturnSlot<std::tuple_element_t<4, std::tuple<Parameters...>>>;
  } else {
    return false;
  }
}

/// The state object of a plain routine: the slots that its method's parameters refer to.
template <auto Method, class Owner, class... Parameters>
struct MethodState {
  static_assert(ValidRoutineParameters<Parameters...>(),
                "Method has invalid parameters! Skein only supports up to 4 parameters and one optional return.");

  static std::string_view QualifiedName() { return NameOfValue<Method>(); }

  auto Arguments() {
    return std::apply([](auto&... slot) { return std::tie(slot...); }, slots);
  }
  Steps Body() {
    if constexpr (std::is_void_v<Owner>) {
      return std::apply(Method, slots);
    } else {
      return std::apply([this](auto&... slot) { return (self->*Method)(slot...); }, slots);
    }
  }

  Owner* self = nullptr;  ///< The engine never steps a routine whose owning component is gone.
  std::tuple<std::remove_cvref_t<Parameters>...> slots;
};

template <auto Method, class Owner, class... Parameters>
MethodState<Method, Owner, Parameters...> DeduceState(Steps (Owner::*)(Parameters...));
template <auto Method, class Owner, class... Parameters>
MethodState<Method, const Owner, Parameters...> DeduceState(Steps (Owner::*)(Parameters...) const);
template <auto Method, class... Parameters>
MethodState<Method, void, Parameters...> DeduceState(Steps (*)(Parameters...));

template <auto Method>
using StateOf = decltype(DeduceState<Method>(Method));

/// The routine class for a list of slots, of which only the last may be a `Return`.
template <class Slots, class... Arguments>
struct Signature {
  static constexpr int argCount = sizeof...(Arguments);
  using Type = typename RoutineOf<Absent, Arguments...>::Type;
};
template <class RT, class... Arguments>
struct Signature<std::tuple<Return<RT>&>, Arguments...> {
  static constexpr int argCount = sizeof...(Arguments);
  using Type = typename RoutineOf<RT, Arguments...>::Type;
};
template <class Next, class... Rest, class... Arguments>
struct Signature<std::tuple<Next&, Rest...>, Arguments...> : Signature<std::tuple<Rest...>, Arguments..., Next> {};

template <class S>
using SlotsOf = decltype(std::declval<S&>().Arguments());

/// Enumerations go by number, since their name tables may not be filled yet when routines are declared.
template <class T>
std::string TextOf(const T& value) {
  if constexpr (std::is_enum_v<T>) {
    return std::to_string(ToBits(value));
  } else if constexpr (std::is_arithmetic_v<T> ||
                       (std::is_convertible_v<T, std::string_view> && !std::is_null_pointer_v<T>)) {
    return Format("{0}", value);
  } else {
    return {};
  }
}

template <class T>
SkeinDynamicSupport::FieldInfo DescribeField(std::string name, void* (*address)(Instance&)) {
  return {std::move(name), std::string(NameOfType<T>()), &typeid(T), address};
}

}  // namespace Detail

/// The settings of a routine, chained onto `ROUTINE(...)` or made in a state object's `Declare`.
template <class S>
class Declaration {
 public:
  explicit Declaration(SkeinDynamicSupport::IServer& server) : _server(&server) {}

  /// The next section of the body. With an id (a single bit) it is a state, named after its method unless a name is
  /// given.
  template <auto Body, IntOrEnum T = int>
  Declaration& Section(T id = {}, std::string_view name = {}) {
    _server->AddSection([](Instance& instance) { return (State(instance).*Body)(); }, static_cast<int>(id),
                        name.empty() ? Detail::NameOfValue<Body>() : name);
    return *this;
  }

  /// The defaults of the leading arguments; the others default to zero or none.
  template <class... Values>
  Declaration& Defaults(Values... values) {
    size_t index = 0;
    ((_server->slots.at(index++).defaultText = Detail::TextOf(values)), ...);
    _server->writeDefaults = [values...](Instance& instance) {
      [&]<size_t... Index>(std::index_sequence<Index...>) {
        ((std::get<Index>(State(instance).Arguments()) = values), ...);
      }(std::index_sequence_for<Values...>{});
    };
    return *this;
  }

  /// Names the slots in order, the arguments and then the result, as the routine's parameters name them. The slots
  /// left out keep "arg0" ... "arg3" and "return".
  template <class... Texts>
  Declaration& Slots(Texts... names) {
    static_assert(sizeof...(Texts) <= std::tuple_size_v<Detail::SlotsOf<S>>, "More names than the routine has slots.");
    size_t index = 0;
    ((_server->slots.at(index++).name = std::string_view(names)), ...);
    return *this;
  }

  /// The arguments, by index, that the body never reads, so that the state object keeps no field for them: they still
  /// count among the arguments, but a call or a setter writes nothing there and reading one gives its type's none.
  template <class... Indices>
  Declaration& Unstored(Indices... indices) {
    ((FailUnlessArgument(static_cast<int>(indices)), _server->slots.at(indices).name.clear(),
      _server->slots.at(indices).address = nullptr),
     ...);
    return *this;
  }

  /// How many wait clauses the routine has room for at first.
  Declaration& Waits(int capacity = SkeinDynamicSupport::IServer::defaultInitialWaitCapacity) {
    _server->SetInitialWaitCapacity(capacity);
    return *this;
  }

  Declaration& Logged(int initCap = SkeinDynamicSupport::IServer::logDefaultInitialCapacity,
                      int maxLength = SkeinDynamicSupport::IServer::logDefaultMaximumLength) {
    _server->EnableLogging(initCap, maxLength);
    return *this;
  }

  /// Replaces the name made from the routine's own, which fills a "{0}".
  Declaration& Named(std::string_view name) {
    _server->SetDefaultName(name);
    return *this;
  }

  /// The routine keeps no owner: it runs on after the object whose method it is has gone, so its body must not touch
  /// that object.
  Declaration& NoOwner() {
    _server->hasThis = false;
    return *this;
  }

  Declaration& EditorGroup(std::string_view group) {
    _server->defaultEditorGroup = group;
    return *this;
  }

  /// Lets `Skein::GetLocalVar` reach a member of `locals` by its name.
  template <auto Member>
  Declaration& Local() {
    using T = std::remove_reference_t<decltype(std::declval<S&>().locals.*Member)>;
    _server->locals.push_back(
        Detail::DescribeField<T>(Detail::UnqualifiedName(Detail::NameOfValue<Member>()),
                                 [](Instance& instance) -> void* { return &(State(instance).locals.*Member); }));
    return *this;
  }

 private:
  static S& State(Instance& instance) { return Detail::InstanceOf<S>::From(instance); }
  void FailUnlessArgument(int index) const {
    if (index < 0 || index >= _server->argCount) throw std::out_of_range("Only an argument can go unstored");
  }

  SkeinDynamicSupport::IServer* _server;
};

namespace Detail {

template <class S>
concept PlainRoutine = requires { S::QualifiedName(); };

/// Everything about a routine that its type tells.
template <class S>
SkeinDynamicSupport::IServer Analyse() {
  std::string_view qualifiedName;
  if constexpr (PlainRoutine<S>) {
    qualifiedName = S::QualifiedName();
  } else {
    qualifiedName = NameOfType<S>();
  }
  SkeinDynamicSupport::IServer server(typeid(S), qualifiedName);
  server.hasThis = !std::is_same_v<decltype(S::self), void*>;
  server.argCount = Signature<SlotsOf<S>>::argCount;
  [&]<size_t... Index>(std::index_sequence<Index...>) {
    (server.slots.push_back(DescribeField<std::remove_reference_t<std::tuple_element_t<Index, SlotsOf<S>>>>(
         Index < Signature<SlotsOf<S>>::argCount ? "arg" + std::to_string(Index) : std::string("return"),
         [](Instance& instance) -> void* { return &std::get<Index>(InstanceOf<S>::From(instance).Arguments()); })),
     ...);
  }(std::make_index_sequence<std::tuple_size_v<SlotsOf<S>>>{});

  // A state object's arguments default to what its members start with.
  if constexpr (!PlainRoutine<S>) {
    S probe{};
    [&]<size_t... Index>(std::index_sequence<Index...>) {
      ((server.slots[Index].defaultText = TextOf(std::get<Index>(probe.Arguments()))), ...);
    }(std::make_index_sequence<Signature<SlotsOf<S>>::argCount>{});
  }

  if constexpr (PlainRoutine<S>) {
    server.AddSection([](Instance& instance) { return InstanceOf<S>::From(instance).Body(); }, 0, qualifiedName);
  } else {
    S::Declare(Declaration<S>(server));
  }
  return server;
}

/// Links a state object's descriptor into the game wherever such a routine is created.
template <class S>
inline const bool linked = (SkeinDynamicSupportAssembly::Add(Analyse<S>()), true);

template <class S, class Owner>
auto Make(Owner* owner, const CreateOptions& options) {
  using Made = typename Signature<SlotsOf<S>>::Type;
  if constexpr (!PlainRoutine<S>) static_cast<void>(&linked<S>);

  auto instance = std::make_unique<InstanceOf<S>>();
  S& state = instance->object;
  state.self = owner;

  Skein::Parts parts{std::move(instance), SkeinDynamicSupport::GetServer(typeid(S), &Analyse<S>), {}};
  if (parts.support->writeDefaults) parts.support->writeDefaults(*parts.iterator);
  if constexpr (std::is_base_of_v<Object, Owner>) {
    if (parts.support->hasThis) parts.owner = owner;
  }

  Shared<Made> routine;
  if constexpr (std::is_same_v<Made, Skein>) {
    routine = Shared<Made>(new Made(std::move(parts), options));
  } else {
    routine = Shared<Made>(new Made(std::move(parts), options, state.Arguments()));
  }
  if (options.startNow) routine->Start({.waitUntilCompleted = false});
  return routine;
}

/// What `ROUTINE` specialises. A specialisation may name a private method.
template <auto Method>
struct Row {
  struct Declared {
    Declared(const Declaration<StateOf<Method>>&) {}
  };

  static Declaration<StateOf<Method>> Declare() {
    return Declaration<StateOf<Method>>(SkeinDynamicSupportAssembly::Add(Analyse<StateOf<Method>>()));
  }

  static const Declared declared;
};

}  // namespace Detail
}  // namespace Routine

/// Declares a plain routine, above its body: `ROUTINE(Loader::ShowSplashScreen_).Waits(1).Defaults(nullptr, 4.f);`
#define ROUTINE(method) \
  template <>           \
  const Routine::Detail::Row<&method>::Declared Routine::Detail::Row<&method>::declared = Declare()

template <auto Method, class Owner>
auto Skein::Create(Owner* owner, const Routine::CreateOptions& options) {
  return Routine::Detail::Make<Routine::Detail::StateOf<Method>>(owner, options);
}

template <auto StaticMethod>
auto Skein::Create(const Routine::CreateOptions& options) {
  static_assert(std::is_pointer_v<decltype(StaticMethod)>, "Pass the object whose method the routine is.");
  return Routine::Detail::Make<Routine::Detail::StateOf<StaticMethod>, void>(nullptr, options);
}

template <class StateObject, class Owner>
auto Skein::Create(Owner* owner, const Routine::CreateOptions& options) {
  return Routine::Detail::Make<StateObject>(owner, options);
}

template <class StateObject>
auto Skein::Create(const Routine::CreateOptions& options) {
  return Routine::Detail::Make<StateObject, void>(nullptr, options);
}
