/*
 * Converts between UTF-8 and code points with utf8proc. The other functions decode the whole text
 * first, and those that return text encode it again, so invalid bytes come back as replacement
 * characters.
 */
#include "engine/core/utf8.h"

#include <utf8proc.h>

namespace {

constexpr char32_t Replacement = 0xFFFD;

// Maps one code point to one, so the number of characters stays the same.
std::string MapCharacters(std::string_view text, utf8proc_int32_t (*map)(utf8proc_int32_t)) {
  std::u32string characters = Utf8::Decode(text);
  for (char32_t& character : characters) {
    // Few fonts have a capital sharp s.
    if (character != U'ß') character = map(static_cast<utf8proc_int32_t>(character));
  }
  return Utf8::Encode(characters);
}

}  // namespace

std::u32string Utf8::Decode(std::string_view text) {
  std::u32string characters;
  while (!text.empty()) {
    utf8proc_int32_t character = 0;
    const auto size = utf8proc_iterate(reinterpret_cast<const uint8_t*>(text.data()), std::ssize(text), &character);
    characters += size > 0 ? static_cast<char32_t>(character) : Replacement;
    // Skipping a single byte after an error keeps the loop moving and lets it resume at the next
    // valid character.
    text.remove_prefix(size > 0 ? size : 1);
  }
  return characters;
}

std::string Utf8::Encode(std::u32string_view characters) {
  std::string text;
  for (const char32_t character : characters) {
    // No code point takes more than four bytes in UTF-8.
    uint8_t bytes[4];
    text.append(bytes, bytes + utf8proc_encode_char(static_cast<utf8proc_int32_t>(character), bytes));
  }
  return text;
}

size_t Utf8::Length(std::string_view text) { return Decode(text).size(); }

// A count beyond the end gives the whole text. Combining marks count separately, so a cut may part
// an accent from its letter.
std::string Utf8::Left(std::string_view text, size_t count) { return Encode(Decode(text).substr(0, count)); }

std::string Utf8::ToUpper(std::string_view text) { return MapCharacters(text, utf8proc_toupper); }

std::string Utf8::ToLower(std::string_view text) { return MapCharacters(text, utf8proc_tolower); }
