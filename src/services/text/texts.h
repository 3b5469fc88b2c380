#pragma once

#include "engine/engine.h"

class Font;

/// A font as one language uses it.
class FontSettings : public Asset {
 public:
  Ref<Font> font;
  int size = 10;
  /// Texts in this font are shown in upper case.
  bool allCaps = false;
};

/// One file of a language's texts, by key.
class TextTable : public Asset {
 public:
  OrderedMap<std::string, std::string> entries;
};

/// A language: its fonts, and the texts of all the TextTables in the folder of its own name.
class Texts : public Asset {
 public:
  Ref<FontSettings> regularFont;
  Ref<FontSettings> bigTextFont;
  Ref<FontSettings> menuFont;
  /// May be left out.
  Ref<FontSettings> menuAltFont;

  /// A key that is missing here is absent, which is not the same as an empty text. `key_Touch` and `key_SiriRemote`
  /// replace `key` under those control schemes.
  OrderedMap<std::string, std::string> entries;

  void OnLoaded() override;
};

enum class SystemLanguage {
  Unknown,
  English,
  German,
  French,
  Spanish,
  Italian,
  Portuguese,
  Russian,
  Japanese,
  Korean,
  Chinese
};

struct SystemLanguageMapping {
  /// Whether the language is offered.
  bool included = true;
  Ref<Texts> texts;
  SystemLanguage systemLanguage = SystemLanguage::Unknown;
};

/// The languages of the game.
class LanguageSetup : public Asset {
 public:
  std::vector<SystemLanguageMapping> languages;
  /// For a device whose language is none of them.
  Ref<Texts> defaultTexts;
};
