/*
 * Converts colours between RGB and hue, saturation and brightness, and blends them in the second
 * form. The stored hue is a fraction of a turn, but the helpers here work in degrees, so the
 * public methods scale by 360 on the way in and out. Blending treats black and grey apart, because
 * their stored hue of 0 would otherwise pull the result towards red.
 */
#include "common/color/color_hsb.h"

#include "common/color/color_x.h"
#include "engine/fields/reflect.h"

REFLECT(ColorHSB) {
  FIELD(h);
  FIELD(s);
  FIELD(b);
  FIELD(a);
}

namespace {

constexpr float WholeTurn = 360.f;
constexpr float Sector = 60.f;
constexpr float GreenHue = 120.f;
constexpr float BlueHue = 240.f;

// Each branch measures from the pure hue of the fullest channel. Yellow (1, 1, 0) takes the green
// branch: (0 - 1) / 1 * 60 + 120 = 60.
float HueInDegrees(Color color, float max, float spread) {
  if (spread <= 0.f) return 0.f;
  if (color.g == max) return (color.b - color.r) / spread * Sector + GreenHue;
  if (color.b == max) return (color.r - color.g) / spread * Sector + BlueHue;
  return (color.g - color.b) / spread * Sector + (color.b > color.g ? WholeTurn : 0.f);
}

/// In each sector of the wheel one channel is full, one is low, and the third rises or falls between them.
Vector3 Channels(float degrees, float max, float spread) {
  const float min = max - spread;
  // Measured from a sector's end this is negative, so `min - rise` falls from `max` to `min`.
  const auto rise = [=](float sectorStart) { return spread * (degrees - sectorStart) / Sector; };
  if (degrees < Sector) return {max, min + rise(0.f), min};
  if (degrees < GreenHue) return {min - rise(GreenHue), max, min};
  if (degrees < GreenHue + Sector) return {min, max, min + rise(GreenHue)};
  if (degrees < BlueHue) return {min, min - rise(BlueHue), max};
  if (degrees < BlueHue + Sector) return {min + rise(BlueHue), min, max};
  if (degrees <= WholeTurn) return {max, min, min - rise(WholeTurn)};
  return Vector3(0.f);
}

float LerpHue(const ColorHSB& from, const ColorHSB& to, float t) {
  if (from.s == 0.f) return to.h;
  if (to.s == 0.f) return from.h;
  // From 0.9 to 0.1 at t = 0.75 this goes 324 + 54 = 378 degrees, which wraps to 18, or 0.05.
  float degrees = Mathf::LerpAngle(from.h * WholeTurn, to.h * WholeTurn, t);
  while (degrees < 0.f) degrees += WholeTurn;
  while (degrees > WholeTurn) degrees -= WholeTurn;
  return degrees / WholeTurn;
}

}  // namespace

ColorHSB ColorHSB::FromColor(Color color) {
  const float max = std::max({color.r, color.g, color.b});
  // Black has to leave here, since the saturation below divides by `max`.
  if (max <= 0.f) return {0.f, 0.f, 0.f, color.a};
  const float spread = max - std::min({color.r, color.g, color.b});
  constexpr float PerDegree = 0.0027777778f;
  return {HueInDegrees(color, max, spread) * PerDegree, spread / max, max, color.a};
}

Color ColorHSB::ToColor() const {
  // Without saturation the hue is not read at all, so grey survives even a hue above 1.
  const Vector3 channels = s == 0.f ? Vector3(b) : Channels(h * WholeTurn, b, s * b);
  return ColorX::From(glm::clamp(channels, 0.f, 1.f), a);
}

ColorHSB ColorHSB::Lerp(const ColorHSB& from, const ColorHSB& to, float t) {
  const float brightness = Mathf::Lerp(from.b, to.b, t);
  const float alpha = Mathf::Lerp(from.a, to.a, t);
  // Black also borrows the saturation, so a fade from black to red passes through dark red and not
  // through a greyish one.
  if (from.b == 0.f) return {to.h, to.s, brightness, alpha};
  if (to.b == 0.f) return {from.h, from.s, brightness, alpha};
  return {LerpHue(from, to, t), Mathf::Lerp(from.s, to.s, t), brightness, alpha};
}

std::string ColorHSB::ToString() const { return Format("H:{0} S:{1} B:{2}", h, s, b); }
