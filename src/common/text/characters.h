#pragma once

#include <string>
#include <string_view>

/// The characters of UTF-8 texts and their Unicode classes.
namespace Characters {

/// A malformed byte reads as the replacement character.
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view characters);

bool IsWhiteSpace(char32_t character);
bool IsLetter(char32_t character);
bool IsDigit(char32_t character);
char32_t ToLower(char32_t character);

}  // namespace Characters
