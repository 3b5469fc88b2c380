/*
 * Pairs a vector, which fixes the order of iteration, with a hash index that answers lookups. Each
 * insertion or removal has to update both, or they would disagree about what is stored. Removing
 * an item keeps the order of the rest, at a cost that grows with the size of the container.
 */
#pragma once

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

/// A set that iterates in the order of insertion, so that a run can be replayed. Copy it to change it while walking.
template <class T>
class OrderedSet {
 public:
  using value_type = T;

  OrderedSet() = default;
  OrderedSet(std::initializer_list<T> items) {
    for (const T& item : items) insert(item);
  }

  /// False when the item was there already.
  bool insert(const T& item) {
    // A duplicate leaves the item at its first position.
    if (!_index.insert(item).second) return false;
    _items.push_back(item);
    return true;
  }
  /// False when the item was not there.
  bool erase(const T& item) {
    if (_index.erase(item) == 0) return false;
    // The search cannot miss, because the index has just confirmed the item.
    _items.erase(std::find(_items.begin(), _items.end(), item));
    return true;
  }
  template <class Predicate>
  size_t erase_if(Predicate matches) {
    // The index is changed only for items that match. Its erase finds each of them, so the result
    // is still that of the predicate.
    return std::erase_if(_items, [&](const T& item) { return matches(item) && _index.erase(item) != 0; });
  }
  void clear() {
    _items.clear();
    _index.clear();
  }

  bool contains(const T& item) const { return _index.contains(item); }
  size_t size() const { return _items.size(); }
  bool empty() const { return _items.empty(); }
  // Throws std::out_of_range when the position is past the end.
  const T& operator[](size_t position) const { return _items.at(position); }
  const std::vector<T>& items() const { return _items; }
  auto begin() const { return _items.begin(); }
  auto end() const { return _items.end(); }

 private:
  std::vector<T> _items;
  std::unordered_set<T> _index;
};

/// A map that iterates in the order of insertion. Inserting and erasing move the entries.
template <class Key, class Value>
class OrderedMap {
 public:
  using key_type = Key;
  using mapped_type = Value;
  using value_type = std::pair<Key, Value>;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> entries) {
    // A key listed twice keeps its first place and takes its last value.
    for (const auto& [key, value] : entries) (*this)[key] = value;
  }

  Value& operator[](const Key& key) {
    // Offers the next free position to the index, which ignores it when the key is already known.
    // The returned reference lasts only until entries are inserted or erased.
    const auto [place, isNew] = _index.try_emplace(key, _entries.size());
    if (isNew) _entries.emplace_back(key, Value());
    return _entries[place->second].second;
  }
  bool erase(const Key& key) {
    const auto place = _index.find(key);
    if (place == _index.end()) return false;
    // Copied out first, since erasing from the index invalidates `place`.
    const size_t position = place->second;
    _index.erase(place);
    _entries.erase(_entries.begin() + position);
    // Closes the gap by subtracting the comparison's 0 or 1. After erasing position 1 of three
    // entries, position 2 becomes 1 and position 0 stays.
    for (auto& entry : _index) entry.second -= entry.second > position;
    return true;
  }
  void clear() {
    _entries.clear();
    _index.clear();
  }

  /// The value under `key`, or null.
  const Value* Find(const Key& key) const {
    const auto place = _index.find(key);
    return place == _index.end() ? nullptr : &_entries[place->second].second;
  }
  Value* Find(const Key& key) { return const_cast<Value*>(std::as_const(*this).Find(key)); }
  // Unlike operator[], this adds nothing: a missing key throws std::out_of_range.
  Value& at(const Key& key) { return _entries[_index.at(key)].second; }
  const Value& at(const Key& key) const { return _entries[_index.at(key)].second; }
  bool contains(const Key& key) const { return _index.contains(key); }
  size_t size() const { return _entries.size(); }
  bool empty() const { return _entries.empty(); }
  // Values may be changed while walking, but changing a key here would leave the index filed under
  // the old one.
  auto begin() { return _entries.begin(); }
  auto end() { return _entries.end(); }
  auto begin() const { return _entries.begin(); }
  auto end() const { return _entries.end(); }

 private:
  std::vector<value_type> _entries;
  // The position of each key in `_entries`.
  std::unordered_map<Key, size_t> _index;
};
