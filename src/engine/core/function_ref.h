/*
 * Refers to a callable by an untyped pointer and a plain function that casts it back to its type
 * and calls it. The callable is neither copied nor owned, so it must outlive the reference.
 */
#pragma once

#include <type_traits>
#include <utility>

template <class Signature>
class FunctionRef;

/// A borrowed callable, for parameters that are called before the function returns. It never allocates.
template <class Result, class... Args>
class FunctionRef<Result(Args...)> {
 public:
  // Excluding FunctionRef itself leaves copies to the copy constructor. A non-const FunctionRef
  // would otherwise match this template better and be wrapped as a callable.
  template <class Callable>
    requires(std::is_invocable_r_v<Result, Callable&, Args...> && !std::is_same_v<std::decay_t<Callable>, FunctionRef>)
  FunctionRef(Callable&& callable)
      : _callable(const_cast<void*>(static_cast<const void*>(&callable))), _call([](void* target, Args... args) {
          return static_cast<Result>(
              (*static_cast<std::remove_reference_t<Callable>*>(target))(std::forward<Args>(args)...));
        }) {}

  Result operator()(Args... args) const { return _call(_callable, std::forward<Args>(args)...); }

 private:
  void* _callable;
  Result (*_call)(void*, Args...);
};
