#pragma once

#include <set>
#include <vector>

/// A set that is stored as a plain array, for formats that know arrays but no sets.
template <class T>
class SerialisableHashSet : public std::set<T> {
 public:
  using std::set<T>::set;

  /// The stored form; filled only between writing out or reading in and the rebuild.
  std::vector<T> entries;

  void OnBeforeSerialize() { entries.assign(this->begin(), this->end()); }
  void OnAfterDeserialize() {
    this->clear();
    this->insert(entries.begin(), entries.end());
    entries.clear();
  }
};
