/*
 * Lists the four channels of a saved colour for reflection.
 */
#include "common/color/serializable_color.h"

#include "engine/fields/reflect.h"

REFLECT(SerializableColor) {
  FIELD(r);
  FIELD(g);
  FIELD(b);
  FIELD(a);
}
