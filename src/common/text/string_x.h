#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/format.h"

/// Text operations for logs and diagnostic tables. Texts are UTF-8; widths, positions and hashes count 16-bit units,
/// so a character beyond them counts as two.
namespace StringX {

/// A type's name as a person would write it: no namespaces and no defaulted library arguments.
std::string PrettyName(const std::type_info& type);
void AppendPrettyName(std::string& builder, const std::type_info& type);

/// Wraps after whitespace. A word longer than a line is kept whole.
std::string StringSplitIntoLines(std::string_view text, int maxCharsInLine);
/// Drops everything before the first `chr`; a text without it is left as it is.
std::string RemoveUpToChar(std::string_view str, char chr, bool includeChar);
bool IsNullOrWhiteSpace(std::string_view str);
int CharCount(std::string_view str, char ch);
/// A hash of part of a text that is the same on every platform.
int GetHashCode(std::string_view thisStr, int start, int length);

/// Writes at most `size` characters and says how many that was.
int WriteCropped(std::ostream& writer, int size, std::string_view str);
/// Writes exactly `size` characters, cropping or padding with spaces.
void WriteFixed(std::ostream& writer, int size, std::string_view str);

template <class Argument, class... Arguments>
void WriteFixed(std::ostream& writer, int size, std::string_view format, const Argument& first,
                const Arguments&... rest) {
  WriteFixed(writer, size, Format(format, first, rest...));
}

template <class... Arguments>
void AddFormat(std::vector<std::string>& stringList, std::string_view format, const Arguments&... args) {
  stringList.push_back(Format(format, args...));
}

template <class... Arguments>
void DebugFormat(std::string& outStr, std::string_view format, const Arguments&... args) {
  outStr = Format(format, args...);
}

}  // namespace StringX
