/*
 * Makes a light's colour, range and intensity known to reflection.
 */
#include "engine/render/light.h"

REFLECT(Light, Component) {
  FIELD(color);
  FIELD(range);
  FIELD(intensity);
}
