#pragma once

#include "services/input/control_scheme.h"
#include "services/text/texts.h"

class Controller;
class InputPlayer;
enum class RulerModel;

/// Gives every text of the game by its key, in the chosen language and in the form that fits the controller in use, the
/// monarch's gender and local co-op. It sets itself up on first use. See docs/texts.md.
class Language {
 public:
  enum class Gender { Male, Female, Androgynous };

  /// The working texts have been rebuilt.
  static inline Event<> OnLanguageChanged;

  static void Initialize();
  /// The working table.
  static Ref<Texts> current();
  /// Empty for a key without a text.
  static std::string Get(const std::string& textID) { return Get(current(), textID); }
  static std::string Get(Ref<Texts> table, const std::string& textID);

  // The language
  static SystemLanguage GetSystemLanguage();
  /// Takes the device's language now, and the player's stored choice whenever a campaign becomes current.
  static void LoadPreferredLanguage();
  static void SetPreferredLanguage();
  static void SetLanguage(Ref<Texts> table);
  static void SetNextLanguage();
  static void SetPreviousLanguage();
  static void RefreshLanguage();

  static void SetGender(Gender gender);
  static void SetGender(RulerModel model);

  // The control scheme
  static ControlScheme controlScheme();
  static void SetControls(ControlScheme scheme);
  static void SetKeyboard() { InitializeAndSetControls(ControlScheme::Keyboard); }
  static void SetXbox() { InitializeAndSetControls(ControlScheme::Xbox); }
  static void SetPS() { InitializeAndSetControls(ControlScheme::PS); }
  static void SetSwitch() { InitializeAndSetControls(ControlScheme::Switch); }
  static void SetTouch() { InitializeAndSetControls(ControlScheme::Touch); }
  static void SetSiriRemote() { InitializeAndSetControls(ControlScheme::SiriRemote); }
  /// Follows the controller that the player used last.
  static void CheckLastControllerInput(const InputPlayer& player);
  /// Chooses between the two common layouts by the pad's model.
  static void SetController(const Controller& joystick);
  /// The scheme whose pictures a hint for that input player shows. The first player's is the scheme in force; the
  /// second player's follows the controller they used last, since on one keyboard or with a pad of their own they hold
  /// other controls than the first.
  static ControlScheme ControlSchemeOf(int playerId);
  /// The input player whose controls a monarch's hints show: the second local player's own for the second monarch,
  /// and this device's first player's for any other, as an online partner's monarch is driven from those.
  static int InputPlayerOf(int monarchId);

  /// Fills `final` with the texts of `language`, each reduced to the one form that applies.
  static void InsertControls(Texts& final, const Texts& language, ControlScheme scheme, Gender gender);

 private:
  static void InitializeAndSetControls(ControlScheme scheme);
  static void UpdateCurrent();
  static void ApplyStoredChoice();
  static void StepLanguage(int step);
  /// The scheme of a pad by its name, or none when the name does not tell.
  static std::optional<ControlScheme> PadSchemeByName(const Controller& joystick);

  static inline bool _initialized = false;
  static inline std::vector<SystemLanguageMapping> _includedLanguages;
  /// The chosen language as it is written, and the working table made from it.
  static inline Ref<Texts> _texts;
  static inline Ref<Texts> _current;
  static inline Gender _gender = Gender::Male;
  static inline ControlScheme _controlScheme = ControlScheme::Keyboard;
  static inline const Controller* lastKnownController = nullptr;
};
