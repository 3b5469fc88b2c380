/*
 * Expands numbered placeholders in a pattern. FormatList scans the pattern and hands the inside of
 * each pair of braces to Fill, which splits it into index, width and style and asks the chosen
 * FormatArg for its text. The argument then formats itself by the style's first letter, or through
 * FormatPicture when the style is a picture of zeros and hashes. Malformed input never raises an
 * error here: it falls back to a default or stays as written.
 */
#include "engine/core/format.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>

namespace {

std::optional<int> ParseInt(std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  int value = 0;
  // The whole text has to be a number: trailing characters, an empty text and overflow all give
  // nullopt.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Patterns also come from text files, so a width is kept within reason.
int Limited(int width) { return Mathf::Clamp(width, -200, 200); }

/// A picture such as 00, 0.00 or 0.##: zeros are digits that always show, hashes decimals that may. Halves round up.
std::string FormatPicture(double value, std::string_view picture) {
  const size_t point = std::min(picture.find('.'), picture.size());
  const std::string_view fraction = picture.substr(std::min(point + 1, picture.size()));
  const int decimals = Limited(static_cast<int>(fraction.size()));
  const double scale = std::pow(10.0, decimals);
  const double rounded = std::round(value * scale) / scale;
  // The width covers the point and the decimals as well: 00.0 gives 2 + 2 = 4, so 3.14159 becomes
  // 03.1.
  const auto width = std::ranges::count(picture.substr(0, point), '0') + (decimals > 0 ? decimals + 1 : 0);
  std::string text = fmt::format("{:0{}.{}f}", std::abs(rounded), width, decimals);
  // Drops at most as many zeros as there are hashes: with 0.##, 1.5 goes from 1.50 to 1.5, and 2
  // goes from 2.00 to "2.", whose point is removed next.
  for (auto optional = std::ranges::count(fraction, '#'); optional > 0 && text.back() == '0'; --optional) {
    text.pop_back();
  }
  if (text.back() == '.') text.pop_back();
  // The sign is decided after rounding, so -0.04 in the picture 0.0 gives 0.0 without a minus.
  return rounded < 0.0 ? "-" + text : text;
}

/// Splits `text` at `separator` and answers what came after it.
std::string_view CutOff(std::string_view& text, char separator) {
  const size_t place = text.find(separator);
  if (place == std::string_view::npos) return {};
  const std::string_view tail = text.substr(place + 1);
  text = text.substr(0, place);
  return tail;
}

std::optional<std::string> Fill(std::string_view placeholder, std::span<const FormatArg> args) {
  // The colon is cut first, so that a comma within the style stays there. For "0,-8:X4" the style
  // is X4, the width -8 and the index 0.
  const std::string_view style = CutOff(placeholder, ':');
  const int width = Limited(ParseInt(CutOff(placeholder, ',')).value_or(0));
  const std::optional<int> index = ParseInt(placeholder);
  if (!index || *index < 0 || *index >= std::ssize(args)) return std::nullopt;
  const std::string text = args[*index].ToString(style);
  const std::string padding(std::max<ptrdiff_t>(0, std::abs(width) - std::ssize(text)), ' ');
  // A negative width aligns to the left, a positive one to the right. Longer text is not cut.
  return width < 0 ? text + padding : padding + text;
}

}  // namespace

std::string FormatArg::ToString(std::string_view style) const {
  if (_kind == Kind::Text) return _text;
  const bool isReal = _kind == Kind::Float || _kind == Kind::Double;
  if (style.empty()) {
    if (_kind == Kind::Enum) return EnumValueName(*_type, _integer);
    // Printed as a float to get the shortest digits: 0.1f gives 0.1, where its double value would
    // show the float's error.
    if (_kind == Kind::Float) return fmt::format("{}", static_cast<float>(_real));
    if (_kind == Kind::Double) return fmt::format("{}", _real);
    // Unsigned values are stored in an int64_t, and the cast back restores those above its
    // maximum.
    return _kind == Kind::Unsigned ? std::to_string(static_cast<uint64_t>(_integer)) : std::to_string(_integer);
  }

  const double number = isReal ? _real : static_cast<double>(_integer);
  const int letter = std::toupper(static_cast<unsigned char>(style.front()));
  const int digits = std::abs(Limited(ParseInt(style.substr(1)).value_or(letter == 'F' ? 2 : 1)));
  if (letter == 'F') return FormatPicture(number, "0." + std::string(digits, '0'));
  if (letter == '0' || letter == '#') return FormatPicture(number, style);
  // The width counts the minus sign, so a negative number gets one more: -5 with D3 gives -005.
  if (letter == 'D' && !isReal) return fmt::format("{:0{}}", _integer, digits + (_integer < 0));
  if (letter == 'X' && !isReal) {
    // Masks off the sign extension from widening to 64 bits: an int16_t of -1 has 2 bytes, the
    // shift is 48, and X prints FFFF.
    const uint64_t bits = static_cast<uint64_t>(_integer) & ~uint64_t{0} >> (64 - 8 * _bytes);
    return fmt::format(fmt::runtime(style.front() == 'X' ? "{:0{}X}" : "{:0{}x}"), bits, digits);
  }
  // Unknown styles, and D or X on a real number, fall back to the plain form. The empty style ends
  // the recursion.
  return ToString();
}

std::string FormatArg::Describe(const Object* object) { return object ? object->name() : "null"; }
std::string FormatArg::Describe(Vector2 v) { return Format("({0:0.0}, {1:0.0})", v.x, v.y); }
std::string FormatArg::Describe(Vector3 v) { return Format("({0:0.0}, {1:0.0}, {2:0.0})", v.x, v.y, v.z); }
std::string FormatArg::Describe(Color c) { return Format("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", c.r, c.g, c.b, c.a); }

std::string FormatList(std::string_view pattern, std::span<const FormatArg> args) {
  // Without arguments the pattern is returned untouched, so doubled braces stay doubled.
  if (args.empty()) return std::string(pattern);
  std::string result;
  for (size_t at = 0; at < pattern.size(); ++at) {
    const char letter = pattern[at];
    if ((letter == '{' || letter == '}') && at + 1 < pattern.size() && pattern[at + 1] == letter) {
      ++at;
    } else if (const size_t close = letter == '{' ? pattern.find('}', at) : pattern.npos; close != pattern.npos) {
      // When Fill gives nothing, only the brace is appended below and the scan goes on behind it,
      // so {9} with one argument comes out as {9}.
      if (const auto text = Fill(pattern.substr(at + 1, close - at - 1), args)) {
        result += *text;
        at = close;
        continue;
      }
    }
    result += letter;
  }
  return result;
}
