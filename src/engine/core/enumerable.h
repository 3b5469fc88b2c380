#pragma once

#include <coroutine>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

/// Lets a range-for drive anything that has `MoveNext()` and `Current()`.
template <class Enumerator>
class EnumeratorIterator {
 public:
  explicit EnumeratorIterator(Enumerator enumerator) : _enumerator(std::move(enumerator)) { ++*this; }

  decltype(auto) operator*() const { return _enumerator->Current(); }
  void operator++() { _ended = !_enumerator->MoveNext(); }
  bool operator==(std::default_sentinel_t) const { return _ended; }

 private:
  Enumerator _enumerator;  // something that points at the enumerator, and may own it
  bool _ended = false;
};

/// One walk over a lazy sequence: a coroutine that yields the elements one at a time.
template <class T>
class Generator {
 public:
  struct promise_type {
    std::optional<T> current;

    Generator get_return_object() { return Generator(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(T value) {
      current.emplace(std::move(value));
      return {};
    }
    void return_void() {}
    void unhandled_exception() { throw; }
  };

  Generator(Generator&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
  ~Generator() {
    if (_handle) _handle.destroy();
  }

  bool MoveNext() {
    if (!_handle.done()) _handle.resume();
    return !_handle.done();
  }
  const T& Current() const { return _handle.promise().current.value(); }

  Generator* operator->() { return this; }
  const Generator* operator->() const { return this; }

 private:
  using Handle = std::coroutine_handle<promise_type>;
  explicit Generator(Handle handle) : _handle(handle) {}

  Handle _handle;
};

/// A lazy sequence. Nothing is computed until it is walked, and every walk starts afresh.
template <class T>
class Enumerable {
 public:
  /// The sequence that `walk` yields for `arguments`, which are copied into every walk.
  template <class... Parameters, class... Arguments>
  static Enumerable Of(Generator<T> (*walk)(Parameters...), Arguments... arguments) {
    Enumerable sequence;
    sequence._walk = [=] { return walk(arguments...); };
    return sequence;
  }

  Enumerable() : Enumerable(std::vector<T>()) {}
  Enumerable(std::initializer_list<T> elements) : Enumerable(std::vector<T>(elements)) {}
  Enumerable(std::vector<T> elements) : _walk([elements = std::move(elements)] { return WalkElements(elements); }) {}

  Generator<T> GetEnumerator() const { return _walk(); }
  auto begin() const { return EnumeratorIterator(GetEnumerator()); }
  std::default_sentinel_t end() const { return {}; }

 private:
  static Generator<T> WalkElements(std::vector<T> elements) {
    for (const auto& element : elements) co_yield element;
  }

  std::function<Generator<T>()> _walk;
};
