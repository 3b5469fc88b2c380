#pragma once

#include <optional>
#include <stdexcept>
#include <vector>
#include "engine/core/ordered.h"

#include "common/collections/collections_x.h"

/// A map that is stored as two plain arrays, for formats that know arrays but no maps.
template <class K, class V>
class SerialisableDictionary {
 public:
  /// The stored form; present only between writing out or reading in and the next rebuild.
  std::optional<std::vector<K>> keys;
  std::vector<V> vals;
  /// Rebuild the map as soon as it has been read in, rather than on first use.
  bool autoReconstruct = true;

  /// The live map. Writing out replaces it, so do not keep the reference.
  OrderedMap<K, V>& dict() {
    Reconstruct();
    return *dict_;
  }
  bool unconstructed() const { return keys || !dict_; }
  void Reconstruct() {
    if (unconstructed()) InternalReconstruct();
  }

  void OnBeforeSerialize() {
    if (unconstructed() || dict_->empty()) return;
    keys.emplace();
    vals.clear();
    for (const auto& [key, value] : *dict_) {
      keys->push_back(key);
      vals.push_back(value);
    }
  }
  void OnAfterDeserialize() {
    if (autoReconstruct) InternalReconstruct();
  }

 private:
  void InternalReconstruct() {
    dict_.emplace();
    if (keys) {
      CollectionsX::Zip(*keys, vals, [this](const K& key, const V& value) {
        if (dict_->contains(key)) throw std::invalid_argument("A stored dictionary repeats a key");
        (*dict_)[key] = value;
      });
    }
    keys.reset();
    vals.clear();
  }

  std::optional<OrderedMap<K, V>> dict_;
};
