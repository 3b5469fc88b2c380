/*
 * Keeps the device preferences in one map in memory and reads or writes them as a text file in the
 * home folder. The functions reach the map through TheStore, which loads the file when the home
 * folder differs from the one last loaded. Setting or deleting a key changes memory alone until
 * Save writes the whole map.
 */
#include "engine/os/preferences.h"

#include <iomanip>
#include <map>
#include <sstream>
#include <variant>

#include "engine/core/log.h"
#include "engine/os/files.h"

namespace {

// The file holds one entry a line: `int "key" 5` or `text "key" "value"`.
struct Store {
  using Value = std::variant<int, std::string>;

  // The folder that the values came from. It starts empty, which differs from the real home and so
  // brings about the first load.
  std::filesystem::path home;
  std::map<std::string, Value, std::less<>> values;

  std::filesystem::path File() const { return home / "preferences"; }

  void Load() {
    // Set before reading, so that a file that cannot be read is reported once and not again on
    // each access.
    home = Files::Home();
    values.clear();
    try {
      if (std::filesystem::exists(File())) Parse(Files::ReadText(File()));
    } catch (const std::system_error& error) {
      Log::Error("Cannot read the device preferences: {0}", error.what());
    }
  }

  // Entries read before a damaged one are kept. Quoted reading undoes the escapes that Print
  // writes, so keys and texts may hold spaces, quotes and line breaks.
  void Parse(const std::string& content) {
    std::istringstream input(content);
    std::string kind, key, text;
    int number = 0;
    while (input >> kind >> std::quoted(key)) {
      if (kind == "int" && input >> number) {
        values[key] = number;
      } else if (kind == "text" && input >> std::quoted(text)) {
        values[key] = text;
      } else {
        Log::Warning("The device preferences are damaged from the key '{0}' on", key);
        return;
      }
    }
  }

  std::string Print() const {
    std::ostringstream output;
    // The map is sorted, so the same values give the same file whatever order they were set in.
    for (const auto& [key, value] : values) {
      if (const int* number = std::get_if<int>(&value)) {
        output << "int " << std::quoted(key) << ' ' << *number << '\n';
      } else {
        output << "text " << std::quoted(key) << ' ' << std::quoted(std::get<std::string>(value)) << '\n';
      }
    }
    return output.str();
  }

  // Answers null both for a missing key and for a value of the other type. The pointer leads into
  // the map, so it must not be kept across a change to that entry or a reload.
  template <class T>
  const T* Find(std::string_view key) const {
    const auto entry = values.find(key);
    return entry == values.end() ? nullptr : std::get_if<T>(&entry->second);
  }
};

Store& TheStore() {
  static Store store;
  // Changing the home folder drops changes that were not saved.
  if (store.home != Files::Home()) store.Load();
  return store;
}

}  // namespace

namespace Preferences {

bool HasKey(std::string_view key) { return TheStore().values.contains(key); }

void DeleteKey(std::string_view key) { TheStore().values.erase(std::string(key)); }

int GetInt(std::string_view key, int fallback) {
  const int* value = TheStore().Find<int>(key);
  return value ? *value : fallback;
}

std::string GetString(std::string_view key, std::string_view fallback) {
  const std::string* value = TheStore().Find<std::string>(key);
  return value ? *value : std::string(fallback);
}

void SetInt(std::string_view key, int value) { TheStore().values[std::string(key)] = value; }

void SetString(std::string_view key, std::string_view value) {
  TheStore().values[std::string(key)] = std::string(value);
}

bool Save() {
  try {
    // Folder errors are caught here too, as std::filesystem::filesystem_error is a
    // std::system_error.
    Files::Replace(TheStore().File(), TheStore().Print(), Files::Access::OwnerOnly);
    return true;
  } catch (const std::system_error& error) {
    Log::Error("Cannot save the device preferences: {0}", error.what());
    return false;
  }
}

void Reload() { TheStore().Load(); }

}  // namespace Preferences
