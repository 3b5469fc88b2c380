#pragma once

#include "common/scene/manager.h"
#include "ui/ingame/hint.h"

class GhostHintData;
class InfoText;

/// Lists the guide's hints, and knows whether the starting tutorial is over. Vagrants, the merchant and a second
/// player all wait for that.
class TutorialManager : public Manager {
 public:
  /// It completes by itself when asked after the first day, and then holds for every campaign.
  bool isStartingTutorialComplete() const;
  bool isBeggarSpawnAllowed() const { return isStartingTutorialComplete(); }
  void CompleteTutorial();
  /// The tutorial has no steps of its own: its lessons are the guide's hints.
  void CompleteCurrentSteps() {}
  void StartNextStep() {}

  /// Makes a trigger for each hint that is not tied to an object and has none yet.
  void InstantiateAutoLoadedTutorials();
  /// -1, and none, for what is not in the list.
  int GetIndexForHint(Ref<GhostHintData> hint) const;
  Ref<GhostHintData> GetHintDataForIndex(int index) const;
  Ref<InfoText> GetInfoTextForType(Hint hintType) const;

  void Init() override { InstantiateAutoLoadedTutorials(); }

  std::vector<Ref<GhostHintData>> hintDatas;  ///< Hints travel to the peer as places in this list.
  std::vector<Ref<InfoText>> hintInfos;
};
