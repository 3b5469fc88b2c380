#pragma once

#include "engine/engine.h"
#include "routine/events/skein_value.h"
#include "routine/handles.h"
#include "ui/menu/menu_types.h"

class ChallengeData;
class ChallengeMenuButton;
class Image;
class LocalizedText;

/// The screen on which a challenge island is picked: a grid under a tab for each mode, the details of one challenge,
/// and the question before a restart.
class ChallengeMenu : public Component {
  REFLECTED

 public:
  using ChallengePanelResult = ::ChallengePanelResult;
  using ChallengeMode = ::ChallengeMode;

  /// For `showDetailsRoutine`, in place of a button's index: the challenge that is being played.
  static constexpr int CurrentChallenge = -1;

  ISkeinReturn<ChallengePanelResult> showRoutine;
  ISkeinReturn<int, ChallengePanelResult> showDetailsRoutine;
  std::vector<Ref<ChallengeMenuButton>> challengeButtons;

  void Init();

  /// Of the challenge whose details were opened last; 0 for none.
  int SelectedChallengeID() const;
  ChallengeMode SelectedChallengeMode() const { return challengeMode; }

  void ShowChallengeDetails(int buttonIdx);
  void UpdateChallengeButtons();
  Ref<ChallengeData> GetChallengeFromButton(int buttonIdx) const;
  bool ChallengeAvailable(const ChallengeData& data) const;
  static int CountNonHiddenChallenges();
  static bool ShouldDisplayGamepadButtons();

  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  Routine::Steps ShowRoutine(Routine::Return<ChallengePanelResult>& r);
  Routine::Steps ShowDetailsRoutine(int buttonIdx, Routine::Return<ChallengePanelResult>& r);
  Routine::Steps ShowPromptRoutine(std::string promptTextKey);
  void BeginChoice();
  void Choose(ChallengePanelResult choice);
  bool LeavesAnotherGame() const;

  void StartNewChallenge() { Choose(ChallengePanelResult::StartNew); }
  void LoadChallenge() { Choose(ChallengePanelResult::LoadChallenge); }
  void ContinueChallenge();
  void RestartExistingChallenge();
  void ConfirmPrompt() { Choose(ChallengePanelResult::StartNew); }
  void ScrollUp();
  void ScrollDown();
  void OnButtonTabPressed();

  std::vector<Ref<ChallengeData>> AvailableChallenges() const;
  bool isMultiplayerTab() const { return challengeMode == ChallengeMode::Multiplayer; }
  void SetMode(ChallengeMode mode);
  void UpdateTabs();
  void UpdateDisplay(bool showDetails);
  void UpdateDetails(const ChallengeData& data);
  void UpdateDetailRanks(const ChallengeData& data);
  void UpdateDetailButtons(bool showPrompt, const ChallengeData& data, bool shouldSetSelection);
  void UpdateCustomDetails(const ChallengeData& data);

  // The list. Arrays of two go by ChallengeMode.
  Ref<SceneObject> mainContentArea;
  Ref<SceneObject> gridContainer;
  Ref<SceneObject> scrollerContainer;
  Ref<SceneObject> backButton;
  std::array<Ref<SceneObject>, 2> challengeModeTabs;
  std::array<Ref<Image>, 2> challengeModeTabRBLB;
  /// Of the shown tab, and of the other.
  std::array<Color, 2> challengeModeTints;

  // The details. Arrays of two go by player.
  Ref<SceneObject> detailContainer;
  Ref<Image> detailImage;
  Ref<LocalizedText> detailDescription;
  std::array<Ref<Image>, 2> rankDetailImages;
  std::array<Ref<Image>, 2> bestRankDetailImages;
  Ref<LocalizedText> multiplayerText;
  Ref<Image> multiplayerImage;
  Ref<LocalizedText> bronzeRankRequirement;
  Ref<LocalizedText> silverRankRequirement;
  Ref<LocalizedText> goldRankRequirement;
  Ref<LocalizedText> cursedRankRequirement;
  Ref<SceneObject> continueButton;
  Ref<SceneObject> loadButton;
  Ref<SceneObject> startButton;
  Ref<SceneObject> restartButton;
  Ref<SceneObject> detailBackButton;

  Ref<SceneObject> promptContainer;
  Ref<LocalizedText> promptText;
  Ref<SceneObject> promptNo;
  Ref<SceneObject> promptYes;

  ChallengeMode challengeMode = ChallengeMode::Singleplayer;
  /// How many challenges lie above the first button.
  int scrollIdx = 0;
  Ref<ChallengeData> selectedChallengeData;
  ChallengePanelResult result = ChallengePanelResult::None;
  /// Ends the list, the details and the question at once.
  SkeinValue<bool> shouldClose{false};
  ISkein<std::string> showPromptRoutine;
};
