// The field tables of the core's value types.

#include <charconv>

#include "engine/core/curve.h"
#include "engine/core/rect.h"
#include "engine/fields/reflect.h"

REFLECT(Vector2) {
  FIELD(x);
  FIELD(y);
}

REFLECT(Vector3) {
  FIELD(x);
  FIELD(y);
  FIELD(z);
}

REFLECT(Vector4) {
  FIELD(x);
  FIELD(y);
  FIELD(z);
  FIELD(w);
}

REFLECT(Rect) {
  FIELD(x);
  FIELD(y);
  FIELD(width);
  FIELD(height);
}

REFLECT(Bounds) {
  FIELD(center);
  FIELD(extents);
}

namespace {

// `Color::FromHex` does the reading, and the assignment turns its `Color` into the target type, so
// one parser serves both color classes. When the text is not valid, `value` keeps what it had.
template <class Target>
bool ParseColor(void* value, std::string_view text) {
  const std::optional<Color> color = Color::FromHex(text);
  if (color) *static_cast<Target*>(value) = *color;
  return color.has_value();
}

}  // namespace

REFLECT(Color) {
  FIELD(r);
  FIELD(g);
  FIELD(b);
  FIELD(a);
  table.parse = ParseColor<Color>;
}

REFLECT(Color32) {
  FIELD(r);
  FIELD(g);
  FIELD(b);
  FIELD(a);
  table.parse = ParseColor<Color32>;
}

ENUM_NAMES(Curve::Wrap, Clamp, Loop, PingPong, Extend);
ENUM_NAMES(Curve::Shape, Linear, Smooth, Step);

REFLECT(Curve::Key) {
  FIELD(time);
  FIELD(value);
  FIELD(inTangent);
  FIELD(outTangent);
}

REFLECT(Curve) {
  FIELD(keys);
  FIELD(shape);
  FIELD(preWrap);
  FIELD(postWrap);
  table.parse = [](void* curve, std::string_view text) {
    float constant = 0.f;
    // The number must use up the whole text: "2.5" gives a constant curve of 2.5, while "2.5x"
    // stops at the x, answers false and leaves the curve as it was.
    if (std::from_chars(text.begin(), text.end(), constant).ptr != text.end()) return false;
    *static_cast<Curve*>(curve) = Curve::Constant(constant);
    return true;
  };
}

REFLECT(Gradient::Key) {
  FIELD(time);
  FIELD(color);
}

REFLECT(Gradient) {
  FIELD(keys);
  table.parse = [](void* gradient, std::string_view text) {
    auto& keys = static_cast<Gradient*>(gradient)->keys;
    // One color in content stands for a gradient with a single key. The earlier keys are dropped
    // first, so that `keys[0]` exists for the parser to write into.
    keys.assign(1, {});
    return ParseColor<Color>(&keys[0].color, text);
  };
}
