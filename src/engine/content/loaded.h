#pragma once

#include "engine/content/content.h"

namespace Content {

/// Everything that has been loaded so far, by path. Nothing more is loaded, so no other file is read.
std::vector<Ref<Object>> AllLoaded();

/// All of one type that have been loaded so far, by path.
template <class T>
std::vector<Ref<T>> Loaded() {
  std::vector<Ref<T>> all;
  for (const Ref<Object>& found : AllLoaded()) {
    if (const Ref<T> one = found.template As<T>()) all.push_back(one);
  }
  return all;
}

}  // namespace Content
