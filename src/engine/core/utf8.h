#pragma once

#include <string>
#include <string_view>

/// Texts are UTF-8 throughout. These work by characters where std::string works by bytes.
namespace Utf8 {

/// A byte that is not valid UTF-8 reads as the replacement character.
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view characters);

size_t Length(std::string_view text);
/// The first `count` characters.
std::string Left(std::string_view text, size_t count);

std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

}  // namespace Utf8
