#include "scenarios/road.h"

#include <set>

namespace {

/// A fault that says that a template or a type is not there.
bool IsLack(const Log::Entry& entry) {
  const std::string& message = entry.message;
  return message.find("There is no ") != message.npos;
}

/// The first line of a message, which is the part that names what is missing.
std::string FirstLine(const std::string& message) { return message.substr(0, message.find('\n')); }

}  // namespace

std::string Road::Lacks() const {
  std::set<std::string> lines;
  for (const Log::Entry& entry : _log.entries) {
    if (entry.level == Log::Level::Fault && IsLack(entry)) lines.insert(FirstLine(entry.message));
  }
  std::string text = lines.empty() ? "" : "Not built yet, so the road stops:\n";
  for (const std::string& line : lines) text += "  " + line + "\n";
  return text;
}

void Road::FailOnOtherFaults() const {
  if (!_stop.empty()) ADD_FAILURE() << _stop;
  for (const Log::Entry& entry : _log.entries) {
    if (entry.level == Log::Level::Fault && !IsLack(entry)) ADD_FAILURE() << "A fault was logged: " << entry.message;
  }
}

int Road::FaultCount() const {
  return static_cast<int>(std::ranges::count(_log.entries, Log::Level::Fault, &Log::Entry::level));
}

std::optional<Scenario> Launch(Road& road, Scenario::Options options) {
  try {
    return std::optional<Scenario>(std::in_place, options);
  } catch (const std::exception& error) {
    road.Stop(error.what());
    return std::nullopt;
  }
}
