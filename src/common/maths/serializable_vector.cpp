/*
 * Registers the components of both vector structs as reflected fields.
 */
#include "common/maths/serializable_vector.h"

#include "engine/fields/reflect.h"

REFLECT(SerializableVector2) {
  FIELD(x);
  FIELD(y);
}

REFLECT(SerializableVector3) {
  FIELD(x);
  FIELD(y);
  FIELD(z);
}
