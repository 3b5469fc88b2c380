/*
 * Turns six or eight hex digits, with or without a leading hash, into a colour by way of one
 * packed 32-bit number.
 */
#include "engine/core/color.h"

#include <charconv>

std::optional<Color> Color::FromHex(std::string_view text) {
  if (text.starts_with('#')) text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  uint32_t bits = 0;
  const char* end = text.data() + text.size();
  // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage): the end is given
  if (std::from_chars(text.data(), end, bits, 16).ptr != end) return std::nullopt;
  // Six digits get an opaque alpha: 102040 becomes 102040FF.
  if (text.size() == 6) bits = bits << 8 | 0xFF;
  return Color(Color32(bits >> 24, bits >> 16 & 0xFF, bits >> 8 & 0xFF, bits & 0xFF));
}
