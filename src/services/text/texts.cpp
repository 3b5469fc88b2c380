/*
 * Registers the fields of the text assets and gathers a language's texts from its separate tables
 * into its own entries map.
 */
#include "services/text/texts.h"

#include "engine/render/font.h"
#include "services/text/filtered_loc_id.h"

ENUM_NAMES(SystemLanguage, Unknown, English, German, French, Spanish, Italian, Portuguese, Russian, Japanese, Korean,
           Chinese);

REFLECT(FilteredLocID) {
  FIELD(locId);
  // Reads the id from a bare string, and takes the key as it stands without checking that it has a
  // text.
  table.parse = [](void* id, std::string_view key) {
    static_cast<FilteredLocID*>(id)->locId = key;
    return true;
  };
}

REFLECT(FontSettings, Asset) {
  FIELD(font);
  FIELD(size);
  FIELD(allCaps);
}

REFLECT(TextTable, Asset) { FIELD(entries); }

REFLECT(Texts, Asset) {
  FIELD(regularFont);
  FIELD(bigTextFont);
  FIELD(menuFont);
  FIELD(menuAltFont);
  FIELD(entries);
}

REFLECT(SystemLanguageMapping) {
  FIELD(included);
  FIELD(texts);
  FIELD(systemLanguage);
}

REFLECT(LanguageSetup, Asset) {
  FIELD(languages);
  FIELD(defaultTexts);
}

void Texts::OnLoaded() {
  if (resourcePath().empty()) return;
  // The tables are merged into whatever entries the asset already holds, so a key found in both
  // counts as repeated too.
  for (const Ref<TextTable>& table : Content::LoadAll<TextTable>(resourcePath())) {
    for (const auto& [key, text] : table->entries) {
      if (entries.contains(key)) Log::Fault("{0} repeats the text key {1}", table->resourcePath(), key);
      entries[key] = text;
    }
  }
}
