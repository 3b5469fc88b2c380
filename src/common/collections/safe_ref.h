#pragma once

#include <string>

#include "engine/core/object.h"

/// What every stored reference has in common.
class SafeRef_ {};

/// A stored reference to an object or asset, with room for a path beside it.
template <class T>
class SafeRef : public SafeRef_ {
 public:
  Ref<T> Value() const { return _value; }
  void SetValue(Ref<T> value) { _value = value; }

  std::string path;

 private:
  Ref<T> _value;
};
