#pragma once

#include "engine/engine.h"

/// The player's settings, as texts by key. They are part of the global record, so they are saved and mirrored with it.
/// A value that is missing or unreadable gives the default.
class PrefsSaveData {
 public:
  struct SrzEntry {
    std::string key;
    std::string val;
  };

  /// On a co-op client these are stand-ins that are never saved.
  static PrefsSaveData* loaded();

  void SetInt(std::string_view key, int val) { UpdateKey(key, std::to_string(val)); }
  void SetBool(std::string_view key, bool val) { SetInt(key, val ? 1 : 0); }
  void SetFloat(std::string_view key, float val);
  void SetString(std::string_view key, std::string val) { UpdateKey(key, std::move(val)); }

  int GetInt(std::string_view key, int defaultVal = 0) const;
  bool GetBool(std::string_view key, bool defaultVal = false) const { return GetInt(key, defaultVal ? 1 : 0) == 1; }
  float GetFloat(std::string_view key, float defaultVal = 0.f) const;
  std::string GetString(std::string_view key, std::string defaultVal = {}) const;

  void PrepareBeforeSave();
  void RecoverAfterLoad();

  std::vector<SrzEntry> srzEntries;  ///< The form in the file; filled only for saving and loading.

 private:
  void UpdateKey(std::string_view key, std::string value) { contents[std::string(key)] = std::move(value); }

  OrderedMap<std::string, std::string> contents;
};

/// Values by key of three kinds; nothing reads or writes them.
struct SaveData {
  std::unordered_map<std::string, int> SavedInt;
  std::unordered_map<std::string, float> SavedFloat;
  std::unordered_map<std::string, std::string> SavedString;
};

/// A data asset with nothing in it, which content may name.
class ChallengePrebuiltSaveData : public Asset {};
