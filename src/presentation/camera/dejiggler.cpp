/*
 * Keeps the unrounded local position to itself and places the object on the nearest grid point in
 * world space.
 */
#include "presentation/camera/dejiggler.h"

REFLECT(Dejiggler, Component) {}

void Dejiggler::OnCreate() { setRawLocalPosition(localPosition()); }

void Dejiggler::setRawLocalPosition(Vector3 position) {
  _rawLocalPosition = position;
  setPosition(RoundToPixels(parent() ? parent()->position() + position : position));
}
