/*
 * Answers questions about the machine from uname, the environment and the device preferences, and
 * opens web addresses. The platform is a plain variable that starts as Linux and changes through
 * setPlatform alone; the three group tests read it on each call, so a change takes effect at once.
 */
#include "engine/os/device.h"

#include <SDL_error.h>
#include <SDL_misc.h>
#include <sys/utsname.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/os/cipher.h"
#include "engine/os/digest.h"
#include "engine/os/preferences.h"

namespace {

constexpr std::string_view kUniqueIdKey = "DeviceUniqueId";
constexpr size_t kUniqueIdSize = 16;

RuntimePlatform currentPlatform = RuntimePlatform::Linux;
std::function<bool(const std::string&)> urlOpener;

utsname System() {
  utsname system{};
  uname(&system);
  return system;
}

}  // namespace

namespace Device {

RuntimePlatform platform() { return currentPlatform; }

void setPlatform(RuntimePlatform platform) { currentPlatform = platform; }

// AppleTV belongs to none of the three groups, so code that branches on them needs a case for a
// device that answers false to all.
bool IsDesktop() {
  using enum RuntimePlatform;
  return platform() == Linux || platform() == Windows || platform() == MacOS;
}

bool IsMobile() { return platform() == RuntimePlatform::Android || platform() == RuntimePlatform::IPhone; }

bool IsConsole() {
  using enum RuntimePlatform;
  return platform() == PS4 || platform() == XboxOne || platform() == Switch;
}

std::string Name() { return System().nodename; }

std::string Model() {
  const utsname system = System();
  return std::string(system.sysname) + " " + system.machine;
}

// An empty stored value counts as missing. The 16 random bytes become 32 hexadecimal digits, saved
// at once so that the next launch finds the same id. If saving fails, the id still holds for as
// long as the preferences stay in memory.
std::string UniqueId() {
  if (Preferences::GetString(kUniqueIdKey).empty()) {
    Preferences::SetString(kUniqueIdKey, Digest::ToHex(Cipher::RandomBytes(kUniqueIdSize)));
    Preferences::Save();
  }
  return Preferences::GetString(kUniqueIdKey);
}

std::string Locale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // A variable that is set but empty is passed over; the first one with content decides, even if
    // it names no language.
    if (!value || !*value) continue;
    const std::string_view setting = value;
    // Cuts off the encoding and the modifier: "de_DE.UTF-8" gives "de_DE", and "C.UTF-8" gives
    // "C", which counts as no language.
    const std::string_view locale = setting.substr(0, setting.find_first_of(".@"));
    return locale == "C" || locale == "POSIX" ? "" : std::string(locale);
  }
  return "";
}

bool OpenUrl(std::string_view url) {
  const std::string address(url);
  // Tested ahead of the replacement opener, so that a test sees the same refusals as the browser
  // would.
  if (!url.starts_with("https://") && !url.starts_with("http://")) {
    Log::Error("Refused to open '{0}': it is not a web address", address);
    return false;
  }
  if (urlOpener) return urlOpener(address);
  if (SDL_OpenURL(address.c_str()) == 0) return true;
  Log::Error("Cannot open '{0}': {1}", address, SDL_GetError());
  return false;
}

void SetUrlOpener(std::function<bool(const std::string&)> opener) { urlOpener = std::move(opener); }

}  // namespace Device
