// Writes the digest of every routine of the game into a folder, for reviewing them and noticing when one changes.

#include <iostream>
#include <string_view>

#include "routine/routine.h"
#include "routine/support/analysis.h"

namespace {

constexpr std::string_view usage = R"(Usage: routine_digest OUTPUT_FOLDER [--force]

Writes the descriptors of the game's routines to OUTPUT_FOLDER/Skein-Hearthward-02.digest, unless no routine has
changed since the last run, or --force is given. Exits 1 when a routine cannot be described or the file cannot be
written; the digest then has an empty first line, so the next run looks again.
)";

}  // namespace

// The folder and --force may come in either order. A second folder, or any other argument that
// starts with a dash, ends the run with status 2 before any routine is looked at.
int main(int count, char** arguments) {
  std::string folder;
  bool force = false;
  for (int index = 1; index < count; ++index) {
    const std::string_view argument = arguments[index];
    if (argument == "--force") {
      force = true;
    } else if (folder.empty() && !argument.starts_with("-")) {
      folder = argument;
    } else {
      std::cerr << usage;
      return 2;
    }
  }
  // Reached with no arguments, with --force alone, or with an empty string as the folder, which
  // the loop accepts but which leaves this empty.
  if (folder.empty()) {
    std::cerr << usage;
    return 2;
  }

  Log::setConsoleLevel(Log::Level::Info);
  using SkeinDynamicSupportAssemblies::Outcome;
  const Outcome outcome = SkeinDynamicSupportAssemblies::UpdateAssembly(folder, force);
  if (outcome == Outcome::Unchanged) std::cerr << "No routine has changed; the digest is left as it was.\n";
  // Unchanged also exits 0, so a calling script can tell it from a fresh digest only by the
  // message on stderr.
  return outcome == Outcome::Failed ? 1 : 0;
}
