/*
 * Declares the panel whose routine and button handlers meet in currentResult: the handlers write
 * it, the routine waits on it and returns it.
 */
#pragma once

#include "engine/engine.h"
#include "routine/handles.h"
#include "ui/menu/menu_types.h"

class Animator;
class AudioEmitter;
class Button;
class Image;
class LocalizedText;

/// Announces the crown earned in a challenge: for a few seconds during play, or with three ways on at its end.
class ChallengeRankupMenu : public Component {
  REFLECTED

 public:
  using ChallengeRankupPanelResult = ::ChallengeRankupPanelResult;

  // Created in Init and bound to this component; not usable before.
  ISkeinReturn<ChallengeRankupPanelResult> showRoutine;

  void Init();
  void OnButtonRestart() { currentResult = ChallengeRankupPanelResult::Restart; }
  void OnButtonCampaign() { currentResult = ChallengeRankupPanelResult::Campaign; }
  void OnButtonChallengeMenu() { currentResult = ChallengeRankupPanelResult::ChallengeMenu; }

  void OnUpdate() override;

 private:
  Routine::Steps ShowRoutine(Routine::Return<ChallengeRankupPanelResult>& r);
  void ShowRank();
  // Builds a new array at each call, so changing the array itself does not change the panel's
  // fields.
  std::array<Ref<Button>, 3> buttons() const { return {restartButton, campaignButton, challengeMenuButton}; }

  Ref<Animator> animator;
  /// By player.
  std::array<Ref<Image>, 2> rankImages;
  Ref<LocalizedText> rankText;
  Ref<LocalizedText> requirementsText;
  Color cursedCrownShadowColor = Color::black;
  Ref<Button> restartButton;
  Ref<Button> campaignButton;
  Ref<Button> challengeMenuButton;
  Ref<AudioEmitter> bronzeCrownAudio;
  Ref<AudioEmitter> silverCrownAudio;
  Ref<AudioEmitter> goldCrownAudio;

  // None means not answered yet, which is what the routine waits to see change.
  ChallengeRankupPanelResult currentResult = ChallengeRankupPanelResult::None;
  // Not reset between showings, so a later one starts from the button selected last.
  Ref<SceneObject> lastSelectedGameObj;
};
