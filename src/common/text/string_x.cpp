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
  const std::u32string characters = Characters::Decode(text);
  std::u32string wrapped;
  int lineStart = 0;
  int afterSpace = 0;
  for (int i = 0; i < std::ssize(characters); ++i) {
    if (Characters::IsWhiteSpace(characters[i])) afterSpace = i + 1;
    if (i - lineStart > maxCharsInLine && afterSpace > lineStart) {
      wrapped += characters.substr(lineStart, afterSpace - lineStart) + U'\n';
      lineStart = afterSpace;
    }
  }
  return Characters::Encode(wrapped + characters.substr(lineStart));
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
  const std::u32string characters = Characters::Decode(thisStr);
  int hash = 0;
  for (int i = 0; i < length; ++i) hash = 31 * hash - int(characters.at(start + i));
  return hash;
}

int StringX::WriteCropped(std::ostream& writer, int size, std::string_view str) {
  const std::u32string cropped = Characters::Decode(str).substr(0, std::max(size, 0));
  writer << Characters::Encode(cropped);
  return int(cropped.size());
}

void StringX::WriteFixed(std::ostream& writer, int size, std::string_view str) {
  for (int written = WriteCropped(writer, size, str); written < size; ++written) writer << ' ';
}
