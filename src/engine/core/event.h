#pragma once

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/function_ref.h"
#include "engine/core/object.h"

/// The part of an Event that does not depend on its arguments.
class EventBase {
 public:
  bool empty() const;
  void Clear();
  /// Ends every subscription of `owner`, lambdas included.
  template <class Owner>
  void UnsubscribeAll(const Owner& owner) {
    RemoveOwner(KeyOf(owner).owner);
  }

 protected:
  /// Whether an owner's method is listed once however often it subscribes, or once for each time (and each
  /// unsubscription then ends only the latest).
  enum class Listing { Once, Stacked };

  EventBase() = default;
  explicit EventBase(Listing listing) : _listing(listing) {}

  struct Key {
    const void* owner = nullptr;
    Handle life;  ///< Set when the owner is an Object, with which the subscription lapses.
    std::array<char, 16> method{};
  };

  struct Subscription {
    Key key;
    void* receiver = nullptr;
    void (*call)() = nullptr;  ///< Cast back to its real type by the Event.
    std::shared_ptr<void> closure;
    bool isCancelled = false;
  };

  template <class Owner>
  static Key KeyOf(const Owner* owner) {
    if constexpr (std::is_polymorphic_v<Owner>) {
      return {dynamic_cast<const void*>(owner), Handle(dynamic_cast<const Object*>(owner), nullptr)};
    } else {
      return {owner};
    }
  }
  template <class Owner>
  static Key KeyOf(const Ref<Owner>& owner) {
    return KeyOf(owner.get());
  }
  template <class Callee>
  static Key WithMethod(Key key, Callee callee) {
    static_assert(sizeof(callee) <= sizeof(key.method));
    std::memcpy(key.method.data(), &callee, sizeof(callee));
    return key;
  }
  template <class Callee>
  static Callee MethodOf(const Subscription& subscription) {
    Callee callee;
    std::memcpy(&callee, subscription.key.method.data(), sizeof(callee));
    return callee;
  }

  void Add(Subscription subscription);
  void Remove(const Key& key);
  void RemoveOwner(const void* owner);
  void Dispatch(FunctionRef<void(const Subscription&)> call) const;

 private:
  using List = std::vector<std::shared_ptr<Subscription>>;
  List& Editable();
  void Cancel(FunctionRef<bool(const Subscription&)> matches);

  std::shared_ptr<List> _list;  // shared with running dispatches, and copied when changed under them
  Listing _listing = Listing::Once;
};

/// A list of listeners, called in the order they subscribed: `OnDayStart.Subscribe(this, &Farm::Sow)`, `OnDayStart()`.
///
/// An owner's method is listed once however often it subscribes, and lapses when the owner is destroyed. Listeners may
/// come and go during a dispatch: a new one waits for the next, a removed one is not called. Each call is a boundary.
template <class... Args>
class Event : public EventBase {
 public:
  Event() = default;

  /// `owner` is a pointer or a Ref. The method takes the event's arguments, or none.
  template <class Owner, class Class, class Method>
  void Subscribe(const Owner& owner, Method Class::* method) {
    Add({WithMethod(KeyOf(owner), method), static_cast<Class*>(&*owner),
         Erase([](const Subscription& self, Args... args) {
           Class* receiver = static_cast<Class*>(self.receiver);
           const auto callee = MethodOf<Method Class::*>(self);
           if constexpr (requires { (receiver->*callee)(args...); }) {
             (receiver->*callee)(args...);
           } else {
             (receiver->*callee)();
           }
         })});
  }
  template <class Owner, class Class, class Method>
  void Unsubscribe(const Owner& owner, Method Class::* method) {
    Remove(WithMethod(KeyOf(owner), method));
  }

  /// A lambda, until its owner is destroyed or calls UnsubscribeAll.
  template <class Owner, class Lambda>
    requires std::is_invocable_v<Lambda&, Args...> && std::is_class_v<Lambda>
  void Subscribe(const Owner& owner, Lambda lambda) {
    Add({KeyOf(owner), nullptr,
         Erase([](const Subscription& self, Args... args) { (*static_cast<Lambda*>(self.closure.get()))(args...); }),
         std::make_shared<Lambda>(std::move(lambda))});
  }

  void Subscribe(void (*function)(Args...)) {
    Add({WithMethod({}, function), nullptr,
         Erase([](const Subscription& self, Args... args) { MethodOf<void (*)(Args...)>(self)(args...); })});
  }
  void Unsubscribe(void (*function)(Args...)) { Remove(WithMethod({}, function)); }

  void operator()(Args... args) const {
    Dispatch([&](const Subscription& listener) { reinterpret_cast<Call>(listener.call)(listener, args...); });
  }

 protected:
  explicit Event(Listing listing) : EventBase(listing) {}

 private:
  using Call = void (*)(const Subscription&, Args...);
  static auto Erase(Call call) { return reinterpret_cast<void (*)()>(call); }
};

/// An Event that lists a method once for each time it subscribes: it is called that many times, and each
/// unsubscription ends the latest of them.
template <class... Args>
class StackedEvent : public Event<Args...> {
 public:
  StackedEvent() : Event<Args...>(EventBase::Listing::Stacked) {}
};
