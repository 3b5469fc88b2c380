#pragma once

#include <functional>
#include <memory>

#include "engine/core/enumerable.h"

/// A generated sequence whose whole progress is one step value. Each call moves `step` on and gives the next element
/// in `current`, or answers false at the end. A walk begins at step 0.
template <class T>
using SteppedSequence = std::function<bool(int& step, T& current)>;

/// A stepped sequence whose enumerators can be wound back to their start, so that walking it again costs nothing.
template <class T>
class ResettableEnumerable {
 public:
  class Enumerator {
   public:
    explicit Enumerator(const ResettableEnumerable& enumerable) : _enumerable(enumerable) { Reset(); }

    bool MoveNext() { return (*_enumerable._source)(_sourcePC, _current); }
    const T& Current() const { return _current; }
    void Reset() {
      _sourcePC = resetPoint;
      if (_enumerable._stepAfterReset) MoveNext();
    }

    /// An enumerator can itself be walked, again and again; every walk rewinds it first.
    auto begin() {
      Reset();
      return EnumeratorIterator(this);
    }
    std::default_sentinel_t end() const { return {}; }

   private:
    static constexpr int resetPoint = 0;

    ResettableEnumerable _enumerable;
    int _sourcePC = resetPoint;
    T _current{};
  };

  /// With `stepAfterReset`, enumerators are advanced once when made and after every rewind.
  ResettableEnumerable(SteppedSequence<T> enumerable, bool stepAfterReset)
      : _source(std::make_shared<SteppedSequence<T>>(std::move(enumerable))), _stepAfterReset(stepAfterReset) {}

  Enumerator GetEnumerator() const { return Enumerator(*this); }
  auto begin() const { return EnumeratorIterator(std::optional(GetEnumerator())); }
  std::default_sentinel_t end() const { return {}; }

 private:
  std::shared_ptr<const SteppedSequence<T>> _source;
  bool _stepAfterReset;
};

namespace CollectionsX {

template <class T>
ResettableEnumerable<T> GetResettable(SteppedSequence<T> enumerable, bool stepAfterReset = false) {
  return {std::move(enumerable), stepAfterReset};
}

template <class T>
ResettableEnumerable<T> GetResettable(ResettableEnumerable<T> enumerable, bool /*stepAfterReset*/ = false) {
  return enumerable;
}

}  // namespace CollectionsX
