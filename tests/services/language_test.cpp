#include "services/text/language.h"

#include <regex>

#include "common/scene/managers.h"
#include "support/testing.h"

namespace {

using Gender = Language::Gender;

std::set<std::string> PlaceholdersOf(const std::string& text) {
  static const std::regex placeholder(R"(\{\d)");
  return {std::sregex_token_iterator(text.begin(), text.end(), placeholder), {}};
}

TEST(Language, ATextIsReducedToTheFormThatApplies) {
  const Ref<Texts> language = Content::Create<Texts>();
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
  const Ref<Texts> working = Content::Create<Texts>();
  for (const auto& c : cases) {
    Managers::COOP_ENABLED = c.coop;
    Language::InsertControls(*working, *language, c.scheme, c.gender);
    EXPECT_EQ(Language::Get(working, "hail"), c.hail);
    EXPECT_EQ(Language::Get(working, "pay"), c.pay);
  }
}

TEST(Language, EveryLanguageHasEveryTextWithItsPlaceholders) {
  const Ref<LanguageSetup> setup = Content::Load<LanguageSetup>("Languages/_SETUP");
  for (const SystemLanguageMapping& language : setup->languages) {
    for (const auto& [key, text] : setup->defaultTexts->entries) {
      const std::string* translated = language.texts->entries.Find(key);
      ASSERT_TRUE(translated) << language.texts->name() << " lacks " << key;
      EXPECT_EQ(PlaceholdersOf(*translated), PlaceholdersOf(text)) << key;
    }
  }
}

}  // namespace
