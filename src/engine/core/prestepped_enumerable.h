#pragma once

#include "engine/core/enumerable.h"

/// A sequence whose enumerators have already been advanced once, for sources that spend their first step on set-up.
template <class T>
class PresteppedEnumerable {
 public:
  explicit PresteppedEnumerable(Enumerable<T> enumerable) : _enumerable(std::move(enumerable)) {}

  Generator<T> GetEnumerator() const {
    Generator<T> enumerator = _enumerable.GetEnumerator();
    enumerator.MoveNext();
    return enumerator;
  }
  auto begin() const { return EnumeratorIterator(GetEnumerator()); }
  std::default_sentinel_t end() const { return {}; }

 private:
  Enumerable<T> _enumerable;
};

namespace CollectionsX {

template <class T>
PresteppedEnumerable<T> GetPrestepped(Enumerable<T> enumerable) {
  return PresteppedEnumerable<T>(std::move(enumerable));
}

template <class T>
PresteppedEnumerable<T> GetPrestepped(PresteppedEnumerable<T> enumerable) {
  return enumerable;
}

}  // namespace CollectionsX
