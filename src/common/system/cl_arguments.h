#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

/// The command line as keys with values: "+name" is a key, and the next argument its value unless that begins with "-".
namespace CLArguments {

/// A key may be given without a value.
using Value = std::optional<std::string>;

/// Called once, with the arguments of main().
void SetCommandLine(int argc, const char* const* argv);
const std::map<std::string, std::vector<Value>>& commandLineArgs();

bool GetArgumentExists(const std::string& keyname);
/// The key's first value; `defaultValue` only when the key was not given at all.
Value GetArgument(const std::string& keyname, Value defaultValue = std::nullopt);
std::optional<std::vector<Value>> GetArgumentsOrNull(const std::string& keyname);
/// Throws when the key was given without a decimal number.
int GetIntArgument(const std::string& keyname, int defaultValue);

std::string Truncate(const std::string& str, int maxLen);

template <class Range, class Predicate, class T>
T FirstOrDefault(const Range& source, Predicate predicate, T defaultVal) {
  for (const auto& element : source) {
    if (predicate(element)) return element;
  }
  return defaultVal;
}

}  // namespace CLArguments
