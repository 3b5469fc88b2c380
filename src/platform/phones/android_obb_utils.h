#pragma once

#include <optional>
#include <string>

/// Finds the expansion file in which an Android build keeps its data.
namespace AndroidObbUtils {

/// What the device says of its storage and of the installed game. "+externalStorage FOLDER" mounts a storage.
struct Installation {
  std::string externalStorageState;
  std::string externalStoragePath;
  std::string packageName;
  int versionCode = 0;
  int sdkLevel = 0;  ///< Of the system that it is installed on.
};
Installation& installation();

/// None while the storage is not mounted.
std::optional<std::string> GetExpansionFilePath();
bool IsObbFilePresent();

}  // namespace AndroidObbUtils
