/*
 * Builds the texts in force from the chosen language, with the wording for the control scheme, the
 * ruler's gender and co-op filled in. _texts points at the chosen language, while _current is the
 * one table handed out. A change of language, gender or controls ends in UpdateCurrent, which
 * refills _current in place and then raises OnLanguageChanged. Initialize has to load the setup
 * first; current, SetLanguage and RefreshLanguage call it themselves.
 */
#include "services/text/language.h"

#include <regex>

#include "common/scene/managers.h"
#include "engine/core/utf8.h"
#include "engine/input/input.h"
#include "engine/input/input_player.h"
#include "engine/os/device.h"
#include "engine/render/font.h"
#include "monarch/player_types.h"
#include "saves/global_save_data.h"
#include "saves/prefs_save_data.h"

ENUM_NAMES(ControlScheme, Xbox, PS, Keyboard, Touch, SiriRemote, Switch);

namespace {

constexpr const char* LanguagePreference = "Language";
constexpr const char* ChangedPreference = "DidChangeFromSystemLanguage";

constexpr std::string_view KnownPSStyleControllerIDs[] = {"054C:0268", "054C:05C4", "054C:09CC", "054C:0CE6"};

// Matched as the start of the locale, so "en" also covers a locale such as "en-GB".
constexpr std::pair<std::string_view, SystemLanguage> LocaleCodes[] = {
    {"en", SystemLanguage::English}, {"de", SystemLanguage::German},   {"fr", SystemLanguage::French},
    {"es", SystemLanguage::Spanish}, {"it", SystemLanguage::Italian},  {"pt", SystemLanguage::Portuguese},
    {"ru", SystemLanguage::Russian}, {"ja", SystemLanguage::Japanese}, {"ko", SystemLanguage::Korean},
    {"zh", SystemLanguage::Chinese},
};

std::string WithoutPayPlaceholder(std::string text) {
  constexpr std::string_view placeholder = "{pay}";
  // The search resumes where the erased text began, so placeholders side by side all go. The
  // spaces around them stay.
  for (size_t at = 0; (at = text.find(placeholder, at)) != text.npos;) text.erase(at, placeholder.size());
  return text;
}

/// Reduces "[prefix[male/female/androgynous]suffix/co-op]" to one form, which replaces the whole text.
std::string ChooseForm(const std::string& text, Language::Gender gender) {
  if (text.find('[') == text.npos) return text;
  static const std::regex fullRegex(
      R"(\[([^\\\[\]]+)?\[([^\\\[\]]+)?\/([^\\\[\]]+)?\/([^\\\[\]]+)?\]([^\\\[\]]+)?\/([^\\\[\]]+)\]?)");
  // The gender is added to FirstGender, so Gender must count from 0 in the order male, female,
  // androgynous.
  enum Group { Prefix = 1, FirstGender = 2, Suffix = 5, Coop = 6 };

  std::string chosen = text;
  // A text with a bracket but no match stays as it is. With several matches the last one wins,
  // since each replaces the whole text.
  for (std::sregex_iterator match(text.begin(), text.end(), fullRegex), end; match != end; ++match) {
    // "[Our [king/queen/heir] rides/Our rulers ride]" becomes "Our queen rides" for a female ruler
    // alone, and "Our rulers ride" in co-op. Parts left empty add nothing.
    chosen = Managers::COOP_ENABLED
                 ? match->str(Coop)
                 : match->str(Prefix) + match->str(FirstGender + ToBits(gender)) + match->str(Suffix);
  }
  return chosen;
}

}  // namespace

void Language::Initialize() {
  if (_initialized) return;
  const Ref<LanguageSetup> setup = Content::Find<LanguageSetup>("Languages/_SETUP");
  if (!setup) throw std::runtime_error("Language Setup failed to load from /Resources");

  std::ranges::copy_if(setup->languages, std::back_inserter(_includedLanguages), &SystemLanguageMapping::included);
  _current = Content::Create<Texts>();
  // Stays in force when the system's language is not among the included ones.
  _texts = setup->defaultTexts;
  // Set before the call below, which calls Initialize again and would otherwise recurse without
  // end.
  _initialized = true;
  LoadPreferredLanguage();
}

Ref<Texts> Language::current() {
  Initialize();
  return _current;
}

// A missing key gives an empty string, not an error.
std::string Language::Get(Ref<Texts> table, const std::string& textID) {
  const std::string* text = table->entries.Find(textID);
  return text ? *text : std::string();
}

SystemLanguage Language::GetSystemLanguage() {
  const std::string locale = Device::Locale();
  for (const auto& [code, language] : LocaleCodes) {
    if (locale.starts_with(code)) return language;
  }
  return SystemLanguage::Unknown;
}

void Language::LoadPreferredLanguage() {
  Initialize();
  SetPreferredLanguage();
  // The system's language applies first, and a stored choice can replace it when this event is
  // raised.
  GlobalSaveData::OnCurrentCampaignSwitch.Subscribe(ApplyStoredChoice);
}

void Language::SetPreferredLanguage() {
  const SystemLanguage system = GetSystemLanguage();
  const auto mapping = std::ranges::find(_includedLanguages, system, &SystemLanguageMapping::systemLanguage);
  const bool found = mapping != _includedLanguages.end();
  Log::Info("Found SystemLanguage {0} ({2}): {1}", system, found ? mapping - _includedLanguages.begin() : -1,
            ToBits(system));
  if (found) _texts = mapping->texts;
  UpdateCurrent();
}

void Language::ApplyStoredChoice() {
  const PrefsSaveData* prefs = PrefsSaveData::loaded();
  // Without this mark the game keeps to the language it has, whatever name is stored.
  if (!prefs->GetBool(ChangedPreference, false)) return;
  const std::string name = prefs->GetString(LanguagePreference, "");
  for (const SystemLanguageMapping& mapping : _includedLanguages) {
    // Choices are stored by the name of their table. A name that matches no included language
    // changes nothing.
    if (mapping.texts->name() != name) continue;
    _texts = mapping.texts;
    return UpdateCurrent();
  }
}

void Language::SetLanguage(Ref<Texts> table) {
  Initialize();
  _texts = table;
  PrefsSaveData::loaded()->SetString(LanguagePreference, table->name());
  UpdateCurrent();
}

void Language::SetNextLanguage() { StepLanguage(1); }

void Language::SetPreviousLanguage() { StepLanguage(-1); }

void Language::StepLanguage(int step) {
  Initialize();
  const auto count = std::ssize(_includedLanguages);
  if (count == 0) return;
  const auto chosen = std::ranges::find(_includedLanguages, _texts, &SystemLanguageMapping::texts);
  const auto index = chosen == _includedLanguages.end() ? -1 : chosen - _includedLanguages.begin();
  // Adding twice the count keeps the sum from going negative. With 5 languages, stepping back from
  // 0 gives 9 % 5 = 4, the last one; a table outside the list counts as -1, so stepping forward
  // gives 0.
  const SystemLanguageMapping& next = _includedLanguages[(index + step + 2 * count) % count];
  // Stepping back to the system's language clears the mark, and ApplyStoredChoice then leaves the
  // language alone.
  PrefsSaveData::loaded()->SetBool(ChangedPreference, next.systemLanguage != GetSystemLanguage());
  SetLanguage(next.texts);
}

void Language::RefreshLanguage() {
  Initialize();
  UpdateCurrent();
}

void Language::SetGender(Gender gender) {
  _gender = gender;
  RefreshLanguage();
}

void Language::SetGender(RulerModel model) {
  switch (model) {
    case RulerModel::King:
    case RulerModel::Prince: return SetGender(Gender::Male);
    case RulerModel::Queen:
    case RulerModel::Princess:
    case RulerModel::Ysolde: return SetGender(Gender::Female);
    default: return SetGender(Gender::Androgynous);
  }
}

ControlScheme Language::controlScheme() { return _controlScheme; }

void Language::SetControls(ControlScheme scheme) {
  _controlScheme = scheme;
  RefreshLanguage();
}

void Language::CheckLastControllerInput(const InputPlayer& player) {
  const Controller* controller = player.lastActiveController();
  // Goes on only when the controller differs from the last one seen, so the texts are not rebuilt
  // on every call. The new one is remembered even if its type or name then changes nothing.
  if (!controller || std::exchange(lastKnownController, controller) == controller) return;
  if (controller->type == ControllerType::Keyboard) return SetKeyboard();
  if (controller->type != ControllerType::Joystick) return;
  const std::optional<ControlScheme> pad = PadSchemeByName(*controller);
  if (pad == ControlScheme::Xbox) return SetXbox();
  if (pad == ControlScheme::PS) return SetPS();
  if (pad == ControlScheme::Switch) return SetSwitch();
  // A pad that its name does not tell apart leaves the scheme.
}

void Language::InitializeAndSetControls(ControlScheme scheme) {
  Initialize();
  SetControls(scheme);
}

std::optional<ControlScheme> Language::PadSchemeByName(const Controller& joystick) {
  // Lower case lets "XInput" and "xinput" match alike.
  const std::string name = Utf8::ToLower(joystick.name);
  if (name.find("xinput") != name.npos) return ControlScheme::Xbox;
  if (name.find("sony") != name.npos) return ControlScheme::PS;
  if (name.find("nintendo") != name.npos) return ControlScheme::Switch;
  return std::nullopt;
}

// Without co-op the second monarch also maps to the first player's input.
int Language::InputPlayerOf(int monarchId) { return Managers::COOP_ENABLED && monarchId == 1 ? 1 : 0; }

ControlScheme Language::ControlSchemeOf(int playerId) {
  // Only the second player's own controller is looked up here; the others get the scheme in force.
  if (playerId != 1) return _controlScheme;
  const Controller* used = Input::GetPlayer(1).lastActiveController();
  if (!used) return _controlScheme;
  if (used->type == ControllerType::Keyboard) return ControlScheme::Keyboard;
  if (used->type != ControllerType::Joystick) return _controlScheme;
  // A pad that its name does not tell apart shows the first player's pad pictures, or the common layout's.
  const bool padInForce = _controlScheme == ControlScheme::Xbox || _controlScheme == ControlScheme::PS ||
                          _controlScheme == ControlScheme::Switch;
  // For an unknown pad, a first player on PS gives PS, while one on Keyboard or Touch gives Xbox.
  return PadSchemeByName(*used).value_or(padInForce ? _controlScheme : ControlScheme::Xbox);
}

void Language::SetController(const Controller& joystick) {
  Log::Info("Controller Connected. HW: '{0}' Name: '{1}' HID: '{2}' GUID: '{3}'", joystick.hardwareName, joystick.name,
            joystick.hardwareIdentifier, joystick.hardwareTypeGuid);
  // Goes by hardware id, not by name, and a pad that is not listed counts as Xbox.
  std::ranges::count(KnownPSStyleControllerIDs, joystick.hardwareTypeGuid) ? SetPS() : SetXbox();
}

void Language::UpdateCurrent() {
  _current->regularFont = _texts->regularFont;
  _current->bigTextFont = _texts->bigTextFont;
  _current->menuFont = _texts->menuFont;
  // A language without an alternative menu font uses its normal one.
  _current->menuAltFont = _texts->menuAltFont ? _texts->menuAltFont : _texts->menuFont;
  InsertControls(*_current, *_texts, _controlScheme, _gender);
  // Raised last, so listeners find the table complete.
  OnLanguageChanged();
}

void Language::InsertControls(Texts& final, const Texts& language, ControlScheme scheme, Gender gender) {
  const bool hasVariants = scheme == ControlScheme::Touch || scheme == ControlScheme::SiriRemote;
  const std::string variantSuffix = "_" + EnumName(scheme);
  final.entries.clear();
  for (const auto& [key, text] : language.entries) {
    // An underscore marks a variant, which is reached only through its base key. Under Touch,
    // "Hint" takes the text of "Hint_Touch" if there is one and its own otherwise; a pad or
    // keyboard scheme always takes its own.
    if (key.find('_') != key.npos) continue;
    const std::string* variant = hasVariants ? language.entries.Find(key + variantSuffix) : nullptr;
    final.entries[key] = ChooseForm(WithoutPayPlaceholder(variant ? *variant : text), gender);
  }
}
