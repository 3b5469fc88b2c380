#pragma once

#include "common/collections/resettable_enumerable.h"
#include "routine/core/panic.h"

/// A stepped sequence with a pool of enumerators: a loop takes a free one and gives it back, rewound, however it ends.
template <class T>
class PooledEnumerable {
 public:
  struct Enumerator : ResettableEnumerable<T>::Enumerator {
    using ResettableEnumerable<T>::Enumerator::Enumerator;
    bool retained = false;
  };

  struct ReleaseFrame {
    void operator()(Enumerator* frame) const {
      frame->Reset();
      frame->retained = false;
    }
  };
  /// Holds a pooled enumerator until it goes out of scope. It must not outlive the pool.
  using Lease = std::unique_ptr<Enumerator, ReleaseFrame>;

  /// With `preallocate` the enumerators are made in advance rather than on first use.
  PooledEnumerable(SteppedSequence<T> enumerable, int cap, bool preallocate)
      : _enumerable(CollectionsX::GetResettable(Validated(std::move(enumerable), cap))), _preallocate(preallocate) {
    ExpandPool(cap);
  }

  Lease GetEnumerator() { return Lease(_enumerators[RetainEnumerator()].get()); }
  int GetEnumeratorsCount() const { return int(_enumerators.size()); }

  auto begin() { return EnumeratorIterator(GetEnumerator()); }
  std::default_sentinel_t end() const { return {}; }

 private:
  /// A pool without a sequence, or without a slot, could never hand out an enumerator: a pool of 0 does not grow.
  static SteppedSequence<T> Validated(SteppedSequence<T> enumerable, int cap) {
    if (!enumerable || cap < 1) Panic::Enumerable::ValidatePooled(bool(enumerable), cap);
    return enumerable;
  }

  int RetainEnumerator() {
    int slot = 0;
    while (slot < GetEnumeratorsCount() && _enumerators[slot] && _enumerators[slot]->retained) ++slot;
    if (slot == GetEnumeratorsCount()) ExpandPool((3 * slot + 1) / 2);
    if (!_enumerators[slot]) _enumerators[slot] = CreateEnumerator();
    _enumerators[slot]->retained = true;
    return slot;
  }

  void ExpandPool(int newSize) {
    while (GetEnumeratorsCount() < newSize) _enumerators.push_back(_preallocate ? CreateEnumerator() : nullptr);
  }

  std::unique_ptr<Enumerator> CreateEnumerator() const { return std::make_unique<Enumerator>(_enumerable); }

  ResettableEnumerable<T> _enumerable;
  bool _preallocate;
  std::vector<std::unique_ptr<Enumerator>> _enumerators;
};

namespace CollectionsX {

template <class T>
PooledEnumerable<T> GetPooled(SteppedSequence<T> enumerable, int cap = 1, bool preallocate = false) {
  return {std::move(enumerable), cap, preallocate};
}

template <class T>
PooledEnumerable<T>& GetPooled(PooledEnumerable<T>& enumerable, int /*cap*/ = 1, bool /*preallocate*/ = false) {
  return enumerable;
}

}  // namespace CollectionsX
