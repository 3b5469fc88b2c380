#pragma once

// Sets a routine's argument together with an id that names its value exactly. Without one, a setter announces the
// value by its wait id (routine/waits/wait_id.h), under which distinct 64-bit numbers may look alike to a wait that
// gives its own id.

#include <cstdint>
#include <utility>

#include "routine/core/skein4r.h"

namespace ISkeinX {

namespace Detail {

inline primitive ExactID(uint64_t value) { return primitive(value); }
inline primitive ExactID(double value) { return primitive(value); }
/// Its four bytes, the upper four 0.
inline primitive ExactID(float value) { return primitive(value); }
/// Its instance id widened with its sign. A missing object fails here, before the argument changes.
template <class T>
primitive ExactID(const Ref<T>& object) {
  return primitive(static_cast<int64_t>(object->instanceId()));
}

}  // namespace Detail

template <class Handle, class T>
void SetArg0(const Handle& routine, T value) {
  const primitive id = Detail::ExactID(value);
  routine->SetArg0(std::move(value), id);
}

template <class Handle, class T>
void SetArg1(const Handle& routine, T value) {
  const primitive id = Detail::ExactID(value);
  routine->SetArg1(std::move(value), id);
}

template <class Handle, class T>
void SetArg2(const Handle& routine, T value) {
  const primitive id = Detail::ExactID(value);
  routine->SetArg2(std::move(value), id, false);
}

template <class Handle, class T>
void SetArg3(const Handle& routine, T value) {
  const primitive id = Detail::ExactID(value);
  routine->SetArg3(std::move(value), id);
}

}  // namespace ISkeinX
