#pragma once

#include "engine/engine.h"
#include "routine/events/skein_value.h"
#include "routine/handles.h"

class AudioEmitter;
class Button;
class MapLand;
class MapUnlock;

/// A one-page chart of five lands to choose from. The game's own menus show the MapTimelineMenu instead.
class Map : public Component {
  REFLECTED

 public:
  enum class Mode { NewGame, Continue };
  /// A press on a land is that land's index.
  enum class ButtonPress { Land1, Land2, Land3, Land4, Land5, NextLand = -1, Action = -2, PrevLand = -3, Back = -4 };
  using OpenRoutine = ISkeinReturn<Mode, std::optional<int>, SkeinValueRef<int>, ButtonPress, std::optional<int>>;

  /// Takes the mode, a land that has been unlocked since the last look, and the menu's depth. Answers the chosen land.
  const OpenRoutine& Open();

  Ref<Button> BackButton() const { return backButton; }
  Ref<Button> ActionButton() const { return actionButton; }

  void OnButtonMapLandOne() { Press(ButtonPress::Land1); }
  void OnButtonMapLandTwo() { Press(ButtonPress::Land2); }
  void OnButtonMapLandThree() { Press(ButtonPress::Land3); }
  void OnButtonMapLandFour() { Press(ButtonPress::Land4); }
  void OnButtonMapLandFive() { Press(ButtonPress::Land5); }
  void OnButtonNextLand() { Press(ButtonPress::NextLand); }
  void OnButtonPreviousLand() { Press(ButtonPress::PrevLand); }
  void OnButtonAction() { Press(ButtonPress::Action); }
  void OnButtonBack() { Press(ButtonPress::Back); }

  void OnCreate() override;

 private:
  Routine::Steps Open_(Mode mode, std::optional<int> unlockedLand, SkeinValueRef<int> targetDepth,
                       ButtonPress& buttonPress, Routine::Return<std::optional<int>>& result);
  Routine::Steps Close();
  /// Whether the screen takes the pointer and its buttons.
  void SetInteractable(bool interactable);
  void ShowLands(Mode mode, std::optional<int> unlockedLand);
  /// The next land in that direction that can be chosen, or `from` itself.
  int NextSelectable(int from, int direction) const;
  bool TrySelectLand(int land, int& selectedLand);
  void Press(ButtonPress press);

  std::vector<int> cycleOrder;  ///< The lands in the order that next and previous step through them.
  Ref<Button> backButton, nextLandButton, previousLandButton, actionButton;
  Ref<AudioEmitter> showSound, hideSound, landUnveilSound, selectLandSound;

  Mode mode = Mode::NewGame;  ///< Of the opening in hand.
  OpenRoutine _open;
  OrderedMap<int, Ref<MapLand>> _lands;
  std::vector<Ref<MapUnlock>> _unlocks;  ///< From the middle outwards.
};
