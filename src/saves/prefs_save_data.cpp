/*
 * Keeps settings as texts in an ordered map; setters turn numbers into text and getters parse them
 * back with a fallback. PrepareBeforeSave copies the map into the flat list that the file holds,
 * and RecoverAfterLoad must move that list back before loaded values can be read.
 */
#include "saves/prefs_save_data.h"

#include <charconv>

#include "saves/global_save_data.h"

REFLECT(PrefsSaveData::SrzEntry) {
  FIELD(key);
  FIELD(val);
}

REFLECT(PrefsSaveData) { FIELD(srzEntries); }

namespace {

template <class Number>
Number Parse(const std::string& text, Number fallback) {
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be a number: "12" gives 12, while "12x", a number out of range and the
  // empty text of a missing key give the fallback.
  return error == std::errc() && end == text.data() + text.size() ? number : fallback;
}

}  // namespace

PrefsSaveData* PrefsSaveData::loaded() { return &GlobalSaveData::loaded()->prefs; }

void PrefsSaveData::SetFloat(std::string_view key, float val) {
  std::array<char, 32> text;
  // Without a precision, to_chars writes the shortest text that reads back as the same float,
  // whatever the locale.
  UpdateKey(key, std::string(text.data(), std::to_chars(text.begin(), text.end(), val).ptr));
}

int PrefsSaveData::GetInt(std::string_view key, int defaultVal) const { return Parse(GetString(key), defaultVal); }

float PrefsSaveData::GetFloat(std::string_view key, float defaultVal) const {
  std::string text = GetString(key);
  std::ranges::replace(text, ',', '.');  // as some devices have written it
  const float value = Parse(text, defaultVal);
  // from_chars also accepts "inf" and "nan", which give the default here.
  return std::isfinite(value) ? value : defaultVal;
}

std::string PrefsSaveData::GetString(std::string_view key, std::string defaultVal) const {
  const std::string* value = contents.Find(std::string(key));
  return value ? *value : defaultVal;
}

void PrefsSaveData::PrepareBeforeSave() {
  srzEntries.clear();
  for (const auto& [key, value] : contents) srzEntries.push_back({key, value});
}

// Of a key written twice the one nearer the front wins. The map keeps the file's order, so that a load and a save
// change nothing.
void PrefsSaveData::RecoverAfterLoad() {
  for (SrzEntry& entry : srzEntries) {
    if (!contents.contains(entry.key)) contents[entry.key] = std::move(entry.val);
  }
  srzEntries.clear();
}

REFLECT(ChallengePrebuiltSaveData, Asset) {}
