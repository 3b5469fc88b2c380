/*
 * Turns a parameter name from content into a field of the blended state and reads that field for
 * one player. Parsing stores the text as it is; the first `GetValue` resolves it, so an unknown
 * name throws then and not while content loads.
 */
#include "presentation/blend/blender_reference.h"

#include "engine/core/utf8.h"
#include "presentation/blend/blender.h"

REFLECT(BlenderColorReference) {
  FIELD(parameterName);
  table.parse = [](void* address, std::string_view text) {
    static_cast<BlenderColorReference*>(address)->parameterName = text;
    return true;
  };
}

REFLECT(BlenderFloatReference) {
  FIELD(parameterName);
  table.parse = [](void* address, std::string_view text) {
    static_cast<BlenderFloatReference*>(address)->parameterName = text;
    return true;
  };
}

namespace {

// The match is kept in `field`, so a later change of `parameterName` has no effect until `field`
// is None again.
template <class Field>
Field Resolve(Field& field, const std::string& name) {
  if (field != Field::None) return field;
  for (const Field candidate : EnumValues<Field>()) {
    if (Utf8::ToLower(EnumName(candidate)) == Utf8::ToLower(name)) return field = candidate;
  }
  throw std::invalid_argument(Format("No blender parameter is called '{0}'", name));
}

}  // namespace

Color BlenderColorReference::GetValue(int blendID) const {
  return Blender::StateFor(blendID).Get(Resolve(field, parameterName));
}

float BlenderFloatReference::GetValue(int blendID) const {
  return Blender::StateFor(blendID).Get(Resolve(field, parameterName));
}

bool IsSameColor(Color a, Color b) {
  // One step of an 8-bit channel, 1/255 or about 0.0039, is far above this and counts as
  // different.
  constexpr float tolerance = 1e-5f;
  const Color difference = a - b;
  return glm::length(Vector4(difference.r, difference.g, difference.b, difference.a)) < tolerance;
}
