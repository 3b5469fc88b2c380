#pragma once

#include <vector>
#include "engine/core/ordered.h"

/// A set that is stored as a plain array, for formats that know arrays but no sets.
template <class T>
class SerialisableHashSet : public OrderedSet<T> {
 public:
  SerialisableHashSet() = default;
  template <class Range>
  explicit SerialisableHashSet(const Range& elements) {
    for (const T& element : elements) this->insert(element);
  }

  /// The stored form; filled only between writing out or reading in and the rebuild.
  std::vector<T> entries;

  void OnBeforeSerialize() { entries.assign(this->begin(), this->end()); }
  void OnAfterDeserialize() {
    this->clear();
    for (const T& entry : entries) this->insert(entry);
    entries.clear();
  }
};
