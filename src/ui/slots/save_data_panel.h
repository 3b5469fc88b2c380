#pragma once

#include "engine/engine.h"
#include "routine/events/skein_value.h"
#include "routine/handles.h"

class Button;
class Material;
class EventSystem;
class Menu;
class CampaignSaveData;
class Image;
class LocalizedText;
class SaveMenu;
class Sprite;
class Text;

/// The card of one campaign slot, with a face for an empty slot, one for a campaign and one for "are you sure?".
class SaveDataPanel : public Component {
  REFLECTED

 public:
  enum class ButtonPress { DeleteCampaign, Play, NewGameEmptySlot, Confirm, Cancel };

  /// Answers the card's buttons. It takes the menu's depth, and ends with true when the slot is to be played.
  ISkeinReturn<SkeinValueRef<int>, ButtonPress, bool> Run() const { return run; }

  void SetSlotNum(SaveMenu& menu, int num);
  void ResetUI(bool giveSelection);
  /// The topmost button of the face on show.
  Ref<Button> firstButton() const;

  void OnCreate() override;
  void OnEnable() override;

 private:
  Routine::Steps Run_(SkeinValueRef<int> targetDepth, ButtonPress& buttonPress, Routine::Return<bool>& result);
  Routine::Steps AskToDelete(SkeinValueRef<int> targetDepth, ButtonPress& buttonPress, bool& restartsCurrent);
  void Press(ButtonPress press);
  bool isCurrentSlot() const;
  void ShowCampaign(CampaignSaveData& campaign);

  Ref<SceneObject> NewGamePanel;
  Ref<SceneObject> ContinueGamePanel;
  Ref<SceneObject> ConfirmationPanel;
  Ref<SceneObject> CrownImage;
  Ref<SceneObject> CurrentCampaignHighlight;
  Ref<LocalizedText> SlotNum;
  Ref<LocalizedText> ContinueGameText;
  Ref<LocalizedText> confirmationText;
  Ref<Text> DifficultyText;
  Ref<Text> LandsUnlockedText;
  Ref<Text> LandsCompletedText;
  Ref<Button> newGameButton;
  Ref<Button> playButton;
  Ref<Button> restartButton;
  Ref<Button> cancelButton;

  /// Shows the campaign's technology.
  Ref<Image> BackgroundImage;
  Ref<Sprite> woodBackground;
  Ref<Sprite> stoneBackground;
  Ref<Sprite> ironBackground;
  Ref<Image> pattern;
  Ref<Image> emblem;
  Ref<Image> shine;
  bool useSmallPatterns = true;

  int slotNum = 0;
  bool hasSetSlotNum = false;
  Ref<Menu> _menu;
  Ref<EventSystem> _eventSystem;
  Ref<Material> patternMaterial;  ///< The card's own copy.
  ISkeinReturn<SkeinValueRef<int>, ButtonPress, bool> run;
};
