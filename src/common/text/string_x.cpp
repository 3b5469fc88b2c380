#include "common/text/string_x.h"

#include <cxxabi.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "common/text/characters.h"

namespace {

std::string Demangle(const std::type_info& type) {
  const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                         std::free);
  return name ? name.get() : type.name();
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from)) text.replace(at, from.size(), to);
}

/// Removes every template argument that begins with `opening`, up to its matching bracket.
void RemoveArguments(std::string& name, std::string_view opening) {
  for (size_t start = name.find(opening); start != std::string::npos; start = name.find(opening)) {
    size_t end = start + opening.size();
    for (int depth = 1; depth > 0 && end < name.size(); ++end) depth += (name[end] == '<') - (name[end] == '>');
    name.erase(start, end - start);
  }
}

void RemoveQualifiers(std::string& name) {
  ReplaceAll(name, "(anonymous namespace)::", "");
  for (size_t colons = name.find("::"); colons != std::string::npos; colons = name.find("::")) {
    const size_t start = name.find_last_of("<>, (", colons) + 1;
    name.erase(start, colons + 2 - start);
  }
}

/// The text as the 16-bit units that widths, positions and the hash count: a character beyond them takes two.
std::u16string ToUnits(std::string_view text) {
  std::u16string units;
  for (char32_t character : Characters::Decode(text)) {
    if (character < 0x10000) {
      units += char16_t(character);
      continue;
    }
    character -= 0x10000;
    units += char16_t(0xD800 + (character >> 10));
    units += char16_t(0xDC00 + (character & 0x3FF));
  }
  return units;
}

bool IsLeadUnit(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }

/// Back to UTF-8. Callers cut only between whole characters.
std::string FromUnits(std::u16string_view units) {
  std::u32string characters;
  for (size_t i = 0; i < units.size(); ++i) {
    if (IsLeadUnit(units[i]) && i + 1 < units.size()) {
      characters += char32_t(0x10000 + ((units[i] - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      characters += char32_t(units[i]);
    }
  }
  return Characters::Encode(characters);
}

}  // namespace

std::string StringX::PrettyName(const std::type_info& type) {
  std::string name = Demangle(type);
  for (const char* defaulted : {"allocator<", "char_traits<", "less<", "hash<", "equal_to<", "default_delete<"}) {
    RemoveArguments(name, std::string(", std::") + defaulted);
  }
  RemoveQualifiers(name);
  ReplaceAll(name, " >", ">");
  ReplaceAll(name, " [", "[");
  ReplaceAll(name, "basic_string<char>", "string");
  return name;
}

void StringX::AppendPrettyName(std::string& builder, const std::type_info& type) { builder += PrettyName(type); }

std::string StringX::StringSplitIntoLines(std::string_view text, int maxCharsInLine) {
  // Breaks fall only after whitespace, so no line ends inside a character of two units.
  const std::u16string units = ToUnits(text);
  std::string wrapped;
  int lineStart = 0;
  int afterSpace = 0;
  for (int i = 0; i < std::ssize(units); ++i) {
    if (Characters::IsWhiteSpace(units[i])) afterSpace = i + 1;
    if (i - lineStart > maxCharsInLine && afterSpace > lineStart) {
      wrapped += FromUnits(std::u16string_view(units).substr(lineStart, afterSpace - lineStart)) + '\n';
      lineStart = afterSpace;
    }
  }
  return wrapped + FromUnits(std::u16string_view(units).substr(lineStart));
}

std::string StringX::RemoveUpToChar(std::string_view str, char chr, bool includeChar) {
  const size_t at = str.find(chr);
  return std::string(at == std::string_view::npos ? str : str.substr(includeChar ? at + 1 : at));
}

bool StringX::IsNullOrWhiteSpace(std::string_view str) {
  return std::ranges::all_of(Characters::Decode(str), Characters::IsWhiteSpace);
}

int StringX::CharCount(std::string_view str, char ch) { return int(std::ranges::count(str, ch)); }

int StringX::GetHashCode(std::string_view thisStr, int start, int length) {
  const std::u16string units = ToUnits(thisStr);
  uint32_t hash = 0;
  for (int i = 0; i < length; ++i) hash = 31u * hash - units.at(size_t(start) + i);
  return int(hash);
}

int StringX::WriteCropped(std::ostream& writer, int size, std::string_view str) {
  const std::u16string units = ToUnits(str);
  size_t count = std::min(units.size(), size_t(std::max(size, 0)));
  // A character of two units that does not fit is left out whole: half of it is no text.
  if (count > 0 && count < units.size() && IsLeadUnit(units[count - 1])) --count;
  writer << FromUnits(std::u16string_view(units).substr(0, count));
  return int(count);
}

void StringX::WriteFixed(std::ostream& writer, int size, std::string_view str) {
  for (int written = WriteCropped(writer, size, str); written < size; ++written) writer << ' ';
}
