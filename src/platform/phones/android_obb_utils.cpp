/*
 * Builds the expansion file's path from one shared record of the installation, and checks that a
 * regular file lies there.
 */
#include "platform/phones/android_obb_utils.h"

#include <filesystem>

#include "common/system/cl_arguments.h"
#include "engine/engine.h"

namespace AndroidObbUtils {

Installation& installation() {
  // Filled on the first call only; callers then share this one record and can change it.
  static Installation settings = [] {
    const std::string storage = CLArguments::GetArgument("externalStorage").value_or("");
    return Installation{storage.empty() ? "unmounted" : "mounted", storage, "org.hearthward.game", 1};
  }();
  return settings;
}

std::optional<std::string> GetExpansionFilePath() {
  const Installation& device = installation();
  if (device.externalStorageState != "mounted" || device.packageName.empty()) return std::nullopt;
  const std::string folder = Format("{0}/{1}/{2}", device.externalStoragePath, "Android/obb", device.packageName);
  // With storage /sdcard this gives
  // /sdcard/Android/obb/org.hearthward.game/main.1.org.hearthward.game.obb.
  return Format("{0}/main.{1}.{2}.obb", folder, device.versionCode, device.packageName);
}

bool IsObbFilePresent() {
  const std::optional<std::string> path = GetExpansionFilePath();
  std::error_code unreadable;
  // With the error code, a path that cannot be read counts as absent instead of throwing.
  return path && std::filesystem::is_regular_file(*path, unreadable);
}

}  // namespace AndroidObbUtils
