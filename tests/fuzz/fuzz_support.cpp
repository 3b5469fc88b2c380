/*
 * Readies the process once for a whole fuzzing run, and makes a logged fault end in the same abort
 * as a failed check.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/engine.h"

void PrepareForFuzzing() {
  static bool prepared = false;
  // The flag is set before the work, so calls for later inputs return here.
  if (std::exchange(prepared, true)) return;
  std::string home = std::filesystem::temp_directory_path() / "hearthward-fuzz-XXXXXX";
  // mkdtemp replaces the X's in place.
  if (!mkdtemp(home.data())) Finding("no home folder could be made");
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("ALSOFT_DRIVERS", "null", 1);
  Log::setConsoleLevel(Log::Level::Fault);
  Log::OnEntry().Subscribe(&prepared, [](const Log::Entry& entry) {
    if (entry.level == Log::Level::Fault) Finding(entry.message.c_str());
  });
}

void Finding(const char* what) {
  std::fprintf(stderr, "Finding: %s\n", what);
  std::abort();
}
