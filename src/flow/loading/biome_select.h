#pragma once

#include "engine/engine.h"
#include "routine/handles.h"

class Animator;
class AudioClip;
class AudioSource;
class BiomeSelector;
class CanvasGroup;
class ChallengeData;
class Image;
class LocalizedText;
class PeacefulDifficultyPopup;
class RectTransform;
class ScrollHandler;
enum class ControlScheme;
enum class DifficultyLevel;

/// The strip of cards on which a new campaign's biome and difficulty are chosen. A challenge offers only its own
/// biomes, at Normal.
class BiomeSelect : public Component {
  REFLECTED

 public:
  /// Answers the wait for the choice, which is written into the current campaign record.
  Wait ShowBiomeSelect(Ref<ChallengeData> challenge);
  bool isShown() const;
  /// The biome of the card in the middle.
  int selectedBiome() const;

  void OnStart() override;

 private:
  Routine::Steps BiomeSelect_(Ref<ChallengeData> challengeData);
  void Open(Ref<ChallengeData> challenge);
  void MoveSelection();
  void CycleDifficulty();
  /// Whether an asked-for choice is final. Peaceful is asked for a second time.
  bool Confirm();
  /// Eases the cards towards the selection over `seconds`.
  void Animate(float seconds);
  void Collapse();
  void LayOutCards();

  void UpdateDifficultyText(DifficultyLevel level);
  void SetControlScheme(ControlScheme scheme);
  static int DifficultyGlyph(ControlScheme scheme);
  void HidePrompts();
  void TurnPage();

  void OnTouchToContinue() { touchToContinue = true; }
  void OnTouchDifficulty() { touchChangeDifficulty = true; }
  void OnValueChanged(float dragDelta);
  void OnEndDrag() { canScroll = true; }
  void OnPeacefulPopupConfirmClicked();
  void OnPeacefulPopupCancelClicked();
  void OnPeacefulPopupClosed();

  Ref<CanvasGroup> rootCanvasGroup;
  std::vector<Ref<BiomeSelector>> biomeSelectors;
  Ref<RectTransform> biomeSelectorParent;
  Ref<ScrollHandler> scrollHandler;
  float initialOffset = 50.f;
  float seperation = 100.f;
  float lerpSpeed = 5.f;
  float greyscaleLerpSpeed = 2.f;
  Color greyColor = Color::grey;
  std::vector<Ref<AudioClip>> biomechangePageClips;
  Ref<AudioSource> biomeChangePageSource;

  Ref<Image> leftButtonPrompt, rightButtonPrompt;
  Ref<Animator> selectGlyphAnimator, difficultyGlyphAnimator;
  Ref<SceneObject> buttonPromptsContainer, difficultyContainer, touchPromptsContainer, touchDifficultyContainer;
  Ref<SceneObject> selectButton;
  Ref<LocalizedText> difficultyText, touchDifficultyText;
  Ref<PeacefulDifficultyPopup> peacefulDifficultyPopup;

  ISkein<Ref<ChallengeData>> _routine;
  std::vector<Ref<BiomeSelector>> _cards;  ///< Those on offer.
  DifficultyLevel _difficulty{};
  bool _offersDifficulty = true;
  int selected = 0;
  bool isInteractable = true;
  bool forceSelectBiome = false;
  bool touchToContinue = false;
  bool touchChangeDifficulty = false;
  // One drag moves by one card.
  bool onNegativeValue = false, onPositiveValue = false, canScroll = true;
};
