/*
 * Looks up the text for a key in the current language and writes it, in that language's font, to
 * the Text or TextMesh on the same object. Initialize finds those elements and subscribes to
 * OnLanguageChanged, whose handler runs UpdateText again while _isLive is set. SetKey sets that
 * flag and SetText clears it, so a literal text survives a change of language.
 */
#include "services/text/localized_text.h"

#include "engine/canvas/text.h"
#include "engine/core/utf8.h"
#include "engine/render/font.h"
#include "engine/render/text_mesh.h"
#include "services/text/language.h"

ENUM_NAMES(LocalizedText::FontCategory, Regular, BigText, Menu, MenuAlt);
ENUM_NAMES(RuntimePlatform, Linux, Windows, MacOS, Android, IPhone, AppleTV, PS4, XboxOne, Switch);

REFLECT(LocalizedText::PlatformOverrideEntry) {
  FIELD(platform);
  FIELD(textID);
}

REFLECT(LocalizedText, Component) {
  FIELD(updateText);
  FIELD(textID);
  FIELD(fontCategory);
  FIELD(maxWidth);
  FIELD(platformOverrides);
}

Ref<Text> LocalizedText::textComponent() {
  Initialize();
  return _text;
}

void LocalizedText::Initialize() {
  if (std::exchange(_initialized, true)) return;
  _isLive = true;
  _text = GetComponent<Text>();
  _textMesh = GetComponent<TextMesh>();
  Language::OnLanguageChanged.Subscribe(this, &LocalizedText::HandleOnLanguageChanged);
  if (!textID.empty()) UpdateText();
}

Ref<FontSettings> LocalizedText::fontSettings() const {
  const Ref<Texts> texts = Language::current();
  // The value of fontCategory is the index, so this order must stay that of the FontCategory enum.
  return std::array{texts->regularFont, texts->bigTextFont, texts->menuFont, texts->menuAltFont}[ToBits(fontCategory)];
}

void LocalizedText::UpdateText() {
  if (!_text && !_textMesh) {
    _text = GetComponent<Text>();
    _textMesh = GetComponent<TextMesh>();
  }
  const Ref<FontSettings> settings = fontSettings();
  const auto applyFont = [&](auto element) {
    if (!element) return;
    element->font = settings->font;
    element->fontSize = settings->size;
  };
  applyFont(_text);
  applyFont(_textMesh);

  // The last entry for this platform wins, and its key replaces textID itself.
  for (const PlatformOverrideEntry& entry : platformOverrides) {
    if (entry.platform == Device::platform()) textID = entry.textID;
  }
  const std::string text = Language::Get(textID);
  if (updateText) SetTextAndFormat(settings->allCaps ? Utf8::ToUpper(text) : text);
}

void LocalizedText::SetKey(const std::string& key, bool force) {
  Initialize();
  // An unchanged key is skipped only while it is live; after SetText its text has to be written
  // again.
  if (!force && key == textID && _isLive) return;
  textID = key;
  _isLive = true;
  UpdateText();
}

void LocalizedText::SetText(const std::string& text, bool shouldUpdateFont) {
  if (!_initialized) {
    Initialize();
  } else if (shouldUpdateFont) {
    // This writes the key's text along with the font, so the literal text must come after it.
    UpdateText();
  }
  _isLive = false;
  SetTextAndFormat(text);
}

void LocalizedText::SetTextAndFormat(const std::string& newText) {
  if (_textMesh) _textMesh->text = newText;
  if (_text) _text->text = newText;
}

void LocalizedText::HandleOnLanguageChanged() {
  if (_isLive) UpdateText();
}
