/*
 * Checks how raw texts are reduced for a control scheme, a gender and co-op, how a broken set-up
 * fails, and whether the game's own languages and fonts are complete. The first test builds its
 * texts in memory. The content tests start from the set-up or a table of fonts and name the text,
 * language or letters at fault.
 */
#include "services/text/language.h"

#include <regex>

#include "common/scene/managers.h"
#include "engine/core/utf8.h"
#include "engine/render/font.h"
#include "services/text/texts.h"
#include "support/testing.h"

namespace {

using Gender = Language::Gender;

// Keeps just the brace and first digit, so "{0}" and "{0:X4}" both count as "{0", while "{pay}"
// does not count. Being a set, it ignores order and repeats: a translation may move a placeholder
// but not lose one.
std::set<std::string> PlaceholdersOf(const std::string& text) {
  static const std::regex placeholder(R"(\{\d)");
  return {std::sregex_token_iterator(text.begin(), text.end(), placeholder), {}};
}

TEST(Language, ATextIsReducedToTheFormThatApplies) {
  const Ref<Texts> language = Content::Create<Texts>();
  // The outer brackets choose between one monarch and co-op, the inner ones by gender, and what
  // stands outside the outer pair is dropped. For a female monarch alone, "Hail, [King/Queen/]!"
  // becomes "Hail, Queen!"; the empty third form gives "Hail, !".
  language->entries["hail"] = "lost [Hail, [King/Queen/]!/Hail, both!] too";
  language->entries["pay"] = "Hold{pay} to pay";
  language->entries["pay_Touch"] = "Drag to pay";

  const struct {
    ControlScheme scheme;
    Gender gender;
    bool coop;
    const char* hail;
    const char* pay;
  } cases[] = {
      {ControlScheme::Keyboard, Gender::Male, false, "Hail, King!", "Hold to pay"},
      {ControlScheme::Touch, Gender::Female, false, "Hail, Queen!", "Drag to pay"},
      {ControlScheme::SiriRemote, Gender::Androgynous, false, "Hail, !", "Hold to pay"},
      {ControlScheme::Xbox, Gender::Female, true, "Hail, both!", "Hold to pay"},
  };
  // All cases write into the same object, so each must replace the last one's result: "Drag to
  // pay" has to give way to "Hold to pay" after the touch case.
  const Ref<Texts> working = Content::Create<Texts>();
  for (const auto& c : cases) {
    // Co-op is read from this static, not passed in, so it is set before the texts are reduced.
    Managers::COOP_ENABLED = c.coop;
    Language::InsertControls(*working, *language, c.scheme, c.gender);
    EXPECT_EQ(Language::Get(working, "hail"), c.hail);
    EXPECT_EQ(Language::Get(working, "pay"), c.pay);
  }
}

// Without its set-up the game has no language to show: it stops there with the reason, not on an empty reference.
TEST(Language, AMissingSetUpStopsTheFirstUseWithItsReason) {
  // The entry exists but has the wrong type, so it yields no LanguageSetup.
  Content::Define("Languages/_SETUP", "{type: Texts}");
  const auto failure =
      testing::ThrowsMessage<std::runtime_error>(testing::StrEq("Language Setup failed to load from /Resources"));
  EXPECT_THAT([] { Language::RefreshLanguage(); }, failure);
  EXPECT_THAT([] { Language::Get("ok"); }, failure) << "a later use did not say why";
}

TEST(Language, EveryLanguageHasEveryTextWithItsPlaceholders) {
  const Ref<LanguageSetup> setup = Content::Load<LanguageSetup>("Languages/_SETUP");
  for (const SystemLanguageMapping& language : setup->languages) {
    for (const auto& [key, text] : setup->defaultTexts->entries) {
      const std::string* translated = language.texts->entries.Find(key);
      // Ends the test before a null translation is dereferenced below.
      ASSERT_TRUE(translated) << language.texts->name() << " lacks " << key;
      EXPECT_EQ(PlaceholdersOf(*translated), PlaceholdersOf(text)) << key;
    }
  }
}

// Every letter that a language's texts show, in upper case too where a font shows them so, is in each of its fonts.
TEST(Language, EveryLanguageHasTheLettersOfItsTextsInItsFonts) {
  const Ref<LanguageSetup> setup = Content::Load<LanguageSetup>("Languages/_SETUP");
  for (const SystemLanguageMapping& language : setup->languages) {
    const Ref<Texts> texts = language.texts;
    for (const Ref<FontSettings>& settings :
         {texts->regularFont, texts->bigTextFont, texts->menuFont, texts->menuAltFont}) {
      if (!settings) continue;
      std::set<char32_t> lacking;
      for (const auto& [key, text] : texts->entries) {
        for (const char32_t letter : DecodeUtf8(settings->allCaps ? Utf8::ToUpper(text) : text)) {
          // Spaces and control characters such as line breaks need no glyph.
          if (letter > U' ' && !settings->font->Draws(letter)) lacking.insert(letter);
        }
      }
      std::string shown;
      for (const char32_t letter : lacking) shown += Format("U+{0:X4} ", uint32_t(letter));
      EXPECT_TRUE(lacking.empty()) << texts->name() << " in " << settings->font->name() << " lacks " << shown;
    }
  }
}

// The fonts kept for the scripts that the game's own font lacks each draw theirs, crisp at 16 pixels.
TEST(Language, TheFontsForOtherScriptsDrawThem) {
  const struct {
    const char* font;
    std::u32string letters;
  } cases[] = {
      {"Fonts/stgotic", U"Ёжик в тумане ΑΒΓαβγ Łódź"},
      {"Fonts/Zpix", U"王国の冒険者 王國 ひらがなカタカナ、「。」"},
      {"Fonts/YDIWebDotum", U"한국어 왕국"},
  };
  for (const auto& [path, letters] : cases) {
    const Ref<Font> font = Content::Load<Font>(path);
    ASSERT_TRUE(font) << path;
    EXPECT_EQ(font->nativeSize, 16) << path;
    for (const char32_t letter : letters) {
      EXPECT_TRUE(letter == U' ' || font->Draws(letter)) << path << " lacks U+" << Format("{0:X4}", uint32_t(letter));
    }
    // Trying the first letter is enough to show that the fallback is needed, such as U+738B for
    // Zpix.
    EXPECT_FALSE(Content::Load<Font>("Fonts/Dominion")->Draws(letters[0])) << "the game's own font lacks them";
  }
}

}  // namespace
