/*
 * Holds a colour in two forms, floats for arithmetic and bytes for storage, which convert into
 * each other implicitly. The operators work channel by channel, alpha included, and do not clamp,
 * so a sum may leave the range 0 to 1. Only packing into bytes brings it back.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/math.h"

/// A colour with channels from 0 to 1. In content: `[r, g, b]`, `[r, g, b, a]`, "#rrggbb" or "#rrggbbaa".
struct Color {
  // Alpha starts at 0 too, so a default Color equals clear and not black.
  float r = 0.f, g = 0.f, b = 0.f, a = 0.f;

  constexpr Color() = default;
  constexpr Color(float r, float g, float b, float a = 1.f) : r(r), g(g), b(b), a(a) {}

  static const Color clear, black, white, grey, red, green, blue, yellow, cyan, magenta;

  static std::optional<Color> FromHex(std::string_view text);
  // A t outside 0 to 1 runs past the ends: from 0.2 to 0.6 at t = 2 gives 1.0.
  static constexpr Color LerpUnclamped(Color from, Color to, float t) { return from + (to - from) * t; }
  static constexpr Color Lerp(Color from, Color to, float t) { return LerpUnclamped(from, to, Mathf::Clamp01(t)); }

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
  constexpr Color operator/(float k) const { return {r / k, g / k, b / k, a / k}; }
  bool operator==(const Color&) const = default;
};

// These are defined out here because Color is still incomplete inside its own body.
inline constexpr Color Color::clear{0.f, 0.f, 0.f, 0.f};
inline constexpr Color Color::black{0.f, 0.f, 0.f};
inline constexpr Color Color::white{1.f, 1.f, 1.f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f};
inline constexpr Color Color::red{1.f, 0.f, 0.f};
inline constexpr Color Color::green{0.f, 1.f, 0.f};
inline constexpr Color Color::blue{0.f, 0.f, 1.f};
inline constexpr Color Color::yellow{1.f, 0.92f, 0.016f};
inline constexpr Color Color::cyan{0.f, 1.f, 1.f};
inline constexpr Color Color::magenta{1.f, 0.f, 1.f};

/// A colour in one byte a channel, as pictures, vertices and the wire hold it.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : r(r), g(g), b(b), a(a) {}
  constexpr Color32(Color color) : r(Pack(color.r)), g(Pack(color.g)), b(Pack(color.b)), a(Pack(color.a)) {}
  // Pack undoes this division exactly, so a byte survives the round trip: 128 becomes about 0.502
  // and packs to 128 again.
  constexpr operator Color() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
  bool operator==(const Color32&) const = default;

 private:
  // Clamps, then rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 2.0 gives 255. A NaN
  // fails the comparison and becomes 0, as negatives do, which keeps the cast within its defined
  // range.
  static constexpr uint8_t Pack(float channel) {
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): the channel is positive here
    return channel > 0.f ? static_cast<uint8_t>(std::min(channel, 1.f) * 255.f + 0.5f) : 0;
  }
};
