#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/os/bytes.h"

/// The folder that holds everything the game keeps, and whole-file access that a crash cannot corrupt.
/// Whatever fails throws std::system_error, naming the file.
namespace Files {

// "hearthward" under XDG_DATA_HOME (or ~/.local/share), unless SetHome chose another. It may not exist yet.
const std::filesystem::path& Home();
void SetHome(std::filesystem::path folder);

/// What stands in the way of keeping the game's files in a folder, in words that a player can act on.
struct UnusableHome : std::runtime_error {
  UnusableHome(const std::filesystem::path& folder, const std::string& reason);
  std::filesystem::path folder;
};

/// Makes the home folder if it is missing and proves that a file can be written there, so that a folder that would
/// lose every save is refused at launch. It removes nothing that was there.
void MakeHome();

Bytes Read(const std::filesystem::path& file);
std::string ReadText(const std::filesystem::path& file);

enum class Access { Default, OwnerOnly };

/// Gives the file new content, creating its folders as needed. Whenever the program or the machine stops, the file
// holds either all of its old content or all of the new.
void Replace(const std::filesystem::path& file, ByteView content, Access access = Access::Default);
void Replace(const std::filesystem::path& file, std::string_view content, Access access = Access::Default);

/// Whether the text can only name a file directly inside a folder.
bool IsPlainName(std::string_view name);

}  // namespace Files
