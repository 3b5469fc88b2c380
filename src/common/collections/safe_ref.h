#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/fields/reflect.h"

/// What every stored reference has in common.
class SafeRef_ {};

/// A stored reference to an object or asset, with a path beside it. Both are kept when the object that holds it is
/// stored; nothing reads or writes the path.
template <class T>
class SafeRef : public SafeRef_ {
 public:
  Ref<T> Value() const { return _value; }
  void SetValue(Ref<T> value) { _value = value; }

  REFLECT_INLINE(SafeRef) {
    FIELD(_value);
    FIELD(path);
  }

 private:
  Ref<T> _value;
  std::string path;
};
