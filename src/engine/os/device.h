#pragma once

#include <functional>
#include <string>
#include <string_view>

/// The kinds of device whose rules the game knows.
enum class RuntimePlatform { Linux, Windows, MacOS, Android, IPhone, AppleTV, PS4, XboxOne, Switch };

/// The machine that the game runs on.
namespace Device {

/// A run-time value, so that the rules of phones and consoles can be tried on a desktop.
RuntimePlatform platform();
void setPlatform(RuntimePlatform platform);

bool IsDesktop();
bool IsMobile();  // Phones and tablets.
bool IsConsole();

std::string Name();
std::string Model();

/// Made at random on first use and kept in the device preferences, so it tells nothing about the hardware.
std::string UniqueId();

/// The user's language as the system names it, such as "de_DE"; empty when none is set.
std::string Locale();

/// Shows a web address in the user's browser. Anything but http and https is refused.
bool OpenUrl(std::string_view url);

/// Replaces the browser, for tests; an empty function restores it.
void SetUrlOpener(std::function<bool(const std::string& url)> opener);

}  // namespace Device
