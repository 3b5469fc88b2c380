#include "common/system/cl_arguments.h"

#include <charconv>
#include <stdexcept>

#include "common/text/characters.h"

namespace {

std::map<std::string, std::vector<CLArguments::Value>> arguments;

}  // namespace

void CLArguments::SetCommandLine(int argc, const char* const* argv) {
  arguments.clear();
  for (int i = 0; i < argc; ++i) {
    if (argv[i][0] != '+') continue;
    const bool hasValue = i + 1 < argc && argv[i + 1][0] != '-';
    arguments[argv[i] + 1].push_back(hasValue ? Value(argv[i + 1]) : std::nullopt);
  }
}

const std::map<std::string, std::vector<CLArguments::Value>>& CLArguments::commandLineArgs() { return arguments; }

bool CLArguments::GetArgumentExists(const std::string& keyname) { return arguments.contains(keyname); }

CLArguments::Value CLArguments::GetArgument(const std::string& keyname, Value defaultValue) {
  return GetArgumentExists(keyname) ? arguments.at(keyname).front() : defaultValue;
}

std::optional<std::vector<CLArguments::Value>> CLArguments::GetArgumentsOrNull(const std::string& keyname) {
  if (!GetArgumentExists(keyname)) return std::nullopt;
  return arguments.at(keyname);
}

int CLArguments::GetIntArgument(const std::string& keyname, int defaultValue) {
  if (!GetArgumentExists(keyname)) return defaultValue;
  std::string text = GetArgument(keyname).value_or("");
  if (text.starts_with('+')) text.erase(0, 1);

  int number = 0;
  const char* const end = text.data() + text.size();
  const auto [parsedTo, error] = std::from_chars(text.data(), end, number);
  if (error != std::errc() || parsedTo != end) throw std::invalid_argument("+" + keyname + " needs a whole number");
  return number;
}

std::string CLArguments::Truncate(const std::string& str, int maxLen) {
  return Characters::Encode(Characters::Decode(str).substr(0, maxLen));
}
