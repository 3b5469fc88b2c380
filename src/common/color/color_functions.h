#pragma once

#include <string>
#include <string_view>

#include "common/units/ranges.h"
#include "engine/core/color.h"

/// Conversions between forms of a colour, and the game's random skins and banners.
namespace ColorFunctions {

/// Hue, saturation and brightness, each from 0 to 1.
struct HSBColor {
  float h = 0.f, s = 0.f, b = 0.f;
};

inline Color Lerp(Color from, Color to, float t) { return Color::LerpUnclamped(from, to, t); }

/// AARRGGBB.
std::string ColorToHex(Color32 color);
/// Reads the last six (RRGGBB) or eight (AARRGGBB) characters, and throws when they are not hexadecimal digits.
Color HexToColor(std::string_view hex);

Color HSBToColor(float hue, float saturation, float brightness, float alpha = 1.f);
Color HSBToColor(HSBColor color, float alpha = 1.f);
HSBColor ColorToHSB(Color color);
/// How different two colours look, from 0 to 0.875.
float ColorDistance(Color a, Color b);

Color RandomSkinColor();
/// Mostly a hue; unless `colorsOnly`, sometimes black, white or gold.
Color RandomBannerColor(bool colorsOnly = false, bool restrictHueAndSaturation = true);
/// The colour, opaque, shifted by one draw from each range.
Color GetRandomizedHSB(Color color, FloatRange hue = {}, FloatRange saturation = {}, FloatRange brightness = {});

}  // namespace ColorFunctions
