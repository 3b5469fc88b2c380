#pragma once

#include "engine/engine.h"

/// A free list of plain objects, one for each class.
template <class T>
class ClassPool {
 public:
  /// The last free object, or the first that matches; null when there is none and the caller must make one.
  static std::unique_ptr<T> Spawn(const std::function<bool(const T&)>& match = {}) {
    if (cache.empty()) return nullptr;
    const auto chosen =
        match ? std::ranges::find_if(cache, [&](const auto& free) { return match(*free); }) : cache.end() - 1;
    if (chosen == cache.end()) return nullptr;
    std::unique_ptr<T> instance = std::move(*chosen);
    cache.erase(chosen);
    return instance;
  }

  static void Despawn(std::unique_ptr<T> instance, const std::function<void(T&)>& onDespawn = {}) {
    if (!instance) return;
    if (onDespawn) onDespawn(*instance);
    cache.push_back(std::move(instance));
  }

 private:
  static inline std::vector<std::unique_ptr<T>> cache;
};
