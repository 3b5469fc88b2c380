#include "common/text/characters.h"

#include <utf8proc.h>

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;
constexpr char32_t NextLine = 0x85;

bool IsInCategories(char32_t character, utf8proc_category_t first, utf8proc_category_t last) {
  const utf8proc_category_t category = utf8proc_category(utf8proc_int32_t(character));
  return category >= first && category <= last;
}

}  // namespace

std::u32string Characters::Decode(std::string_view text) {
  std::u32string characters;
  while (!text.empty()) {
    utf8proc_int32_t character = 0;
    const auto length =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()), std::ssize(text), &character);
    characters += length > 0 ? char32_t(character) : ReplacementCharacter;
    text.remove_prefix(length > 0 ? length : 1);
  }
  return characters;
}

std::string Characters::Encode(std::u32string_view characters) {
  std::string text;
  for (const char32_t character : characters) {
    utf8proc_uint8_t bytes[4];
    text.append(bytes, bytes + utf8proc_encode_char(utf8proc_int32_t(character), bytes));
  }
  return text;
}

bool Characters::IsWhiteSpace(char32_t character) {
  return (character >= '\t' && character <= '\r') || character == NextLine ||
         IsInCategories(character, UTF8PROC_CATEGORY_ZS, UTF8PROC_CATEGORY_ZP);
}

bool Characters::IsLetter(char32_t character) {
  return IsInCategories(character, UTF8PROC_CATEGORY_LU, UTF8PROC_CATEGORY_LO);
}

bool Characters::IsDigit(char32_t character) {
  return IsInCategories(character, UTF8PROC_CATEGORY_ND, UTF8PROC_CATEGORY_ND);
}

char32_t Characters::ToLower(char32_t character) { return char32_t(utf8proc_tolower(utf8proc_int32_t(character))); }
