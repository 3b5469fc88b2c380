/*
 * Converts colours between RGB, hexadecimal text and hue, saturation and brightness, measures how
 * far two colours lie apart, and draws random ones. The random colours are composed as hue,
 * saturation and brightness and pass through HSBToColor, which brings the hue below 1 and the
 * saturation up to at least 0.
 */
#include "common/color/color_functions.h"

#include <charconv>

#include "common/color/color_hsb.h"
#include "engine/core/format.h"
#include "engine/core/random.h"

namespace {

constexpr float ChanceOfHuedBanner = 0.7f;
constexpr float LightBannerSaturation = 0.6f, LightBannerBrightness = 0.8f;
// Far above 1, so that the weaker channels clamp to nothing and leave a deep, pure hue.
constexpr float DeepBannerSaturation = 7.f, DeepBannerBrightness = 0.6f;

Color NeutralBanner(float draw) {
  constexpr Color Sable(0.1f, 0.1f, 0.1f), Argent(0.95f, 0.95f, 0.95f), Gold(1.f, 0.77f, 0.3f);
  return draw < 0.4f ? Sable : draw < 0.8f ? Argent : Gold;
}

/// The byte whose two digits end `fromEnd` bytes before the end of the text.
uint8_t HexByte(std::string_view hex, size_t fromEnd) {
  // Counting from the end lets a prefix such as # go unread: in "#FF8040", `fromEnd` 2 starts at 7
  // - 6 = 1 and gives FF. With too few characters the subtraction wraps to a huge offset and
  // substr throws std::out_of_range.
  const std::string_view digits = hex.substr(hex.size() - 2 * (fromEnd + 1), 2);
  uint8_t byte = 0;
  if (std::from_chars(digits.begin(), digits.end(), byte, 16).ptr != digits.end()) {
    throw std::invalid_argument(Format("'{0}' is not a hexadecimal colour", hex));
  }
  return byte;
}

}  // namespace

std::string ColorFunctions::ColorToHex(Color32 color) {
  return Format("{0:X2}{1:X2}{2:X2}{3:X2}", color.a, color.r, color.g, color.b);
}

Color ColorFunctions::HexToColor(std::string_view hex) {
  // Alpha comes first in the text, as ColorToHex writes it, and so is the fourth byte from the
  // end. Shorter text is opaque.
  return Color32(HexByte(hex, 2), HexByte(hex, 1), HexByte(hex, 0), hex.size() >= 8 ? HexByte(hex, 3) : 255);
}

Color ColorFunctions::HSBToColor(float hue, float saturation, float brightness, float alpha) {
  // Saturation has no upper limit here because the deep banner colours rely on passing 7.
  return ColorHSB(std::fmod(hue, 1.f), std::max(saturation, 0.f), brightness, alpha).ToColor();
}

Color ColorFunctions::HSBToColor(HSBColor color, float alpha) { return HSBToColor(color.h, color.s, color.b, alpha); }

ColorFunctions::HSBColor ColorFunctions::ColorToHSB(Color color) {
  const ColorHSB converted(color);
  return {converted.h, converted.s, converted.b};
}

float ColorFunctions::ColorDistance(Color a, Color b) {
  const ColorHSB first(a), second(b);
  const float hue = std::abs(first.h - second.h);
  // Hue is a circle, so the shorter way round counts: 0.95 and 0.05 are 0.1 apart, not 0.9.
  // Brightness weighs twice as much as saturation.
  return (std::min(hue, 1.f - hue) + std::abs(first.s - second.s) + 2.f * std::abs(first.b - second.b)) * 0.25f;
}

// Skin runs from pale to dark, and grows warmer and more saturated on the way.
Color ColorFunctions::RandomSkinColor() {
  const float darkness = Random::Value();
  return HSBToColor(darkness * 20.f / 360.f, darkness / 5.f + 0.19f, darkness * -0.65f + 0.97f, 1.f);
}

Color ColorFunctions::RandomBannerColor(bool colorsOnly, bool restrictHueAndSaturation) {
  // The draw stands before `colorsOnly` so that it is made either way and later draws stay in
  // step.
  const bool isHued = Random::Value() < ChanceOfHuedBanner || colorsOnly;
  const float shade = Random::Value();
  if (!isHued) return NeutralBanner(shade);

  const float hue = Random::Value();
  if (restrictHueAndSaturation) {
    return shade < 0.5f ? HSBToColor(hue, LightBannerSaturation, LightBannerBrightness)
                        : HSBToColor(hue, DeepBannerSaturation, DeepBannerBrightness);
  }
  const float saturation = Random::Value();
  const float brightness = Random::Value();
  return HSBToColor(hue, saturation, brightness);
}

Color ColorFunctions::GetRandomizedHSB(Color color, FloatRange hue, FloatRange saturation, FloatRange brightness) {
  HSBColor shifted = ColorToHSB(color);
  // A hue pushed past 1 comes round again in HSBToColor, so 0.9 shifted by 0.2 ends near 0.1.
  shifted.h += Random::Range(hue.min, hue.max);
  shifted.s += Random::Range(saturation.min, saturation.max);
  shifted.b += Random::Range(brightness.min, brightness.max);
  return HSBToColor(shifted);
}
