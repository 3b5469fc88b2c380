/*
 * Lists a portrait's ruler model and crown object for reflection.
 */
#include "powers/ruler_portrait.h"

REFLECT(RulerPortrait, Component) {
  FIELD(model);
  FIELD(crown);
}
