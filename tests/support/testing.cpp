/*
 * Steps the engine by hand for tests, builds objects from YAML defined on the spot and gathers log
 * entries by subscription. The timed helpers come down to RunFrames, so a length in seconds is
 * first rounded to whole frames. Live captures share one count, which tells whether faults are
 * expected just now.
 */
#include "support/testing.h"

#include <filesystem>

namespace {

constexpr float framesPerSecond = 60.f;

// A count and not a flag, so that captures can overlap: when one ends, another's expectation still
// stands.
int capturesExpectingFaults = 0;

}  // namespace

const std::string& TestFolder() {
  static const std::string folder = [] {
    std::string pattern = std::filesystem::temp_directory_path() / "hearthward-test-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("Cannot make " + pattern);
    return pattern;
  }();
  return folder;
}

void RunFrames(int count) {
  for (int frame = 0; frame < count; ++frame) Application::Frame(1.f / framesPerSecond);
}

void RunSeconds(float seconds) { RunFrames(Mathf::RoundToInt(seconds * framesPerSecond)); }

bool RunUntil(FunctionRef<bool()> condition, float seconds) {
  // The condition is tested before each frame and once more after the last: 0.05 seconds allows 3
  // frames and up to 4 tests.
  for (int framesLeft = Mathf::RoundToInt(seconds * framesPerSecond); !condition(); --framesLeft) {
    if (framesLeft == 0) return false;
    RunFrames();
  }
  return true;
}

Ref<SceneObject> Spawn(std::string_view yaml) {
  static int count = 0;
  const std::string path = Format("Tests/Object{0}", ++count);
  Content::Define(path, yaml);
  return Instantiate(Content::Load<SceneObject>(path));
}

LogCapture::LogCapture(Faults faults) : _faults(faults) {
  capturesExpectingFaults += faults == ExpectFaults;
  Log::OnEntry().Subscribe(this, [this](const Log::Entry& entry) { entries.push_back(entry); });
}

LogCapture::~LogCapture() {
  capturesExpectingFaults -= _faults == ExpectFaults;
  Log::OnEntry().UnsubscribeAll(this);
}

int LogCapture::Count(std::string_view text) const {
  return static_cast<int>(
      std::ranges::count_if(entries, [&](const Log::Entry& entry) { return entry.message.find(text) != text.npos; }));
}

bool LogCapture::isExpectingFaults() { return capturesExpectingFaults > 0; }
