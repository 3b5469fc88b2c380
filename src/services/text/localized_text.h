#pragma once

#include "engine/engine.h"
#include "engine/os/device.h"

class FontSettings;
class Text;
class TextMesh;

/// Keeps the canvas text or world text on its object showing a text key, in the right font.
class LocalizedText : public Component {
 public:
  enum class FontCategory { Regular, BigText, Menu, MenuAlt };

  struct PlatformOverrideEntry {
    RuntimePlatform platform = RuntimePlatform::Linux;
    std::string textID;
  };

  /// Off only looks after the font.
  bool updateText = true;
  std::string textID;
  FontCategory fontCategory = FontCategory::Regular;
  float maxWidth = 100.f;
  std::vector<PlatformOverrideEntry> platformOverrides;

  Ref<Text> textComponent();

  void Initialize();
  void UpdateText();
  void SetKey(const std::string& key, bool force = false);
  /// Shows a literal text, which stays when the language changes.
  void SetText(const std::string& text, bool shouldUpdateFont = false);
  void SetTextAndFormat(const std::string& newText);

  void OnCreate() override { Initialize(); }

 private:
  void HandleOnLanguageChanged();
  Ref<FontSettings> fontSettings() const;

  Ref<TextMesh> _textMesh;
  Ref<Text> _text;
  /// The shown text follows the key.
  bool _isLive = false;
  bool _initialized = false;
};
