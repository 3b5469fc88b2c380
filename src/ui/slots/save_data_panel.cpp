/*
 * Draws one campaign slot and turns its buttons into an answer for the menu. SetSlotNum must come
 * first; ResetUI then picks the face from the saved data, and ShowCampaign fills it in for a slot
 * in use. A button calls Press, which writes into the argument that Run_ waits on, so the buttons
 * themselves change nothing. Run_ ends with true when the slot is to be played, while AskToDelete
 * handles the question in between and usually returns to the loop.
 */
#include "ui/slots/save_data_panel.h"

#include "common/units/require.h"
#include "engine/canvas/button.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/utf8.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "saves/campaign_save_data.h"
#include "saves/global_save_data.h"
#include "saves/save_call.h"
#include "services/text/language.h"
#include "services/text/localized_text.h"
#include "ui/heraldry/shield_status.h"
#include "ui/menu/menu.h"
#include "ui/menu/panel_stack.h"
#include "ui/slots/save_icon_panel.h"
#include "ui/slots/save_menu.h"
#include "world/biome/biome_data.h"
#include "world/biome/biome_holder.h"

REFLECT(SaveDataPanel, Component) {
  FIELD(NewGamePanel);
  FIELD(ContinueGamePanel);
  FIELD(ConfirmationPanel);
  FIELD(CrownImage);
  FIELD(CurrentCampaignHighlight);
  FIELD(SlotNum);
  FIELD(ContinueGameText);
  FIELD(confirmationText);
  FIELD(DifficultyText);
  FIELD(LandsUnlockedText);
  FIELD(LandsCompletedText);
  FIELD(newGameButton);
  FIELD(playButton);
  FIELD(restartButton);
  FIELD(cancelButton);
  FIELD(BackgroundImage);
  FIELD(woodBackground);
  FIELD(stoneBackground);
  FIELD(ironBackground);
  FIELD(pattern);
  FIELD(emblem);
  FIELD(shine);
  FIELD(useSmallPatterns);
  METHOD_AS("TriggerSaveOverwrite", self.Press(SaveDataPanel::ButtonPress::DeleteCampaign));
  METHOD_AS("TriggerSlotLoad", self.Press(SaveDataPanel::ButtonPress::Play));
  METHOD_AS("OnNewGameEmptySlot", self.Press(SaveDataPanel::ButtonPress::NewGameEmptySlot));
  METHOD_AS("OnConfirmation", self.Press(SaveDataPanel::ButtonPress::Confirm));
  METHOD_AS("OnCancelConfirmation", self.Press(SaveDataPanel::ButtonPress::Cancel));
}

ROUTINE(SaveDataPanel::Run_).Slots("targetDepth", "buttonPress", "result");

namespace {

// The position of buttonPress among the slots named above, counted from 0. Press writes the same
// one through SetArg1, so the two must change together.
constexpr int PressArgument = 1;
constexpr std::array SlotNameKeys = {"saveSlotOne", "saveSlotTwo", "saveSlotThree"};

Routine::Steps DeleteCampaign(int slot) {
  SaveLoadResult outcome{};
  co_yield SaveCall::Await(outcome, GlobalSaveData::TryDeleteCampaign(), slot);
}

}  // namespace

void SaveDataPanel::OnCreate() {
  _menu = GetComponentInParent<Menu>();
  _eventSystem = Require::UniqueSceneObjectWithTag("EventSystem")->GetComponent<EventSystem>();
  patternMaterial = pattern->OwnMaterial();
  // ShowCampaign writes finished strings into these texts, so their localized components must not
  // put text of their own there.
  for (const Ref<Text>& text : {DifficultyText, LandsUnlockedText, LandsCompletedText}) {
    text->GetComponent<LocalizedText>()->updateText = false;
  }
  run = Skein::Create<&SaveDataPanel::Run_>(this);
}

void SaveDataPanel::OnEnable() {
  // A card can be enabled before SetSlotNum has run. slotNum is then still 0, and a refresh would
  // show the first slot on a card meant for another.
  if (hasSetSlotNum) ResetUI(false);
}

void SaveDataPanel::SetSlotNum(SaveMenu& menu, int num) {
  slotNum = num;
  hasSetSlotNum = true;
  newGameButton->navigation.selectOnDown = restartButton->navigation.selectOnDown = menu.backButton;
  // The first card asks for the selection, but ResetUI also gives it to the current campaign's
  // card. With slot 2 current and the cards set up in order, slot 0 is selected first and slot 2
  // takes over.
  ResetUI(num == 0);
}

bool SaveDataPanel::isCurrentSlot() const { return slotNum == GlobalSaveData::loaded()->currentCampaign(); }

// Reads which face is active, so the answer holds only once ResetUI has chosen one.
Ref<Button> SaveDataPanel::firstButton() const { return NewGamePanel->activeSelf() ? newGameButton : playButton; }

void SaveDataPanel::ResetUI(bool giveSelection) {
  const bool isNew = GlobalSaveData::IsCampaignNew(slotNum);
  SlotNum->SetKey(SlotNameKeys.at(slotNum));
  NewGamePanel->SetActive(isNew);
  ContinueGamePanel->SetActive(!isNew);
  ConfirmationPanel->SetActive(false);
  CrownImage->SetActive(isCurrentSlot());
  CurrentCampaignHighlight->SetActive(isCurrentSlot());
  ContinueGameText->SetKey(isCurrentSlot() ? "menuContinue" : "saveSlotPlay");

  for (const Ref<Image>& part : {pattern, emblem, shine}) part->object()->SetActive(!isNew);
  if (isNew) {
    BackgroundImage->sprite = BiomeData::GetAssetSwap(woodBackground);
  } else {
    // Reached only for a slot in use, since ShowCampaign and the icon strip both read the slot's
    // campaign.
    ShowCampaign(*GlobalSaveData::loaded()->campaigns.at(slotNum));
  }
  // Comes last because firstButton depends on the panels switched above.
  if (giveSelection || isCurrentSlot()) firstButton()->Select();
}

void SaveDataPanel::ShowCampaign(CampaignSaveData& campaign) {
  const Ref<BiomeHolder> biomes = BiomeHolder::Inst();
  // The whole line is raised after the count is added: a translation "Lands" with 4 becomes "LANDS
  // 4".
  const auto counted = [](const char* key, int count) {
    return Utf8::ToUpper(Format("{0} {1}", Language::Get(key), count));
  };
  DifficultyText->text =
      Utf8::ToUpper(Language::Get(biomes->difficultyLevels.at(campaign.difficultyLevel).difficultyName));
  LandsUnlockedText->text = counted("saveSlotLandsUnlocked", campaign.unlockedIslandCount());
  LandsCompletedText->text = counted("saveSlotLandsComplete", campaign.NumIslandsCompleted());
  ShieldStatus::Paint(campaign.coatOfArms(), campaign.biomeIndex, useSmallPatterns, pattern, emblem);

  // Any age other than iron or stone gets the wooden backdrop.
  const TechnologyAge age = campaign.FurthestUnlockedTech();
  const Ref<Sprite> backdrop = age == TechnologyAge::Iron    ? ironBackground
                               : age == TechnologyAge::Stone ? stoneBackground
                                                             : woodBackground;
  // The swap follows this campaign's own biome, which may differ from the one being played; a
  // biome without swap data keeps the plain backdrop.
  const Ref<BiomeSwapData> swaps = biomes->GetBiomeSwapDataForIndex(campaign.biomeIndex);
  BackgroundImage->sprite = swaps ? swaps->GetSwap(backdrop) : backdrop;
  GetComponentInChildren<SaveIconPanel>(true)->RefreshForSlot(slotNum);
}

void SaveDataPanel::Press(ButtonPress press) { run->SetArg1(press); }

Routine::Steps SaveDataPanel::Run_(SkeinValueRef<int> targetDepth, ButtonPress& buttonPress,
                                   Routine::Return<bool>& result) {
  const Ref<Menu> menu = _menu;
  result = false;
  while (!result.value) {
    co_yield Wait::Until().ArgChange(PressArgument);
    switch (buttonPress) {
      case ButtonPress::Play:
        // This campaign is already running, so closing the menu is enough. The result stays false
        // and nothing is loaded.
        if (isCurrentSlot()) {
          menu->Hide();
          co_return;
        }
        co_yield menu->SaveBeforeLeaving();
        result = true;
        break;
      case ButtonPress::NewGameEmptySlot:
        co_yield menu->SaveBeforeLeaving();
        menu->SetLoadingPanel(true);
        // The slot is cleared even though the card showed it as new, and the result turns true
        // only after that has ended.
        co_yield DeleteCampaign(slotNum);
        menu->SetLoadingPanel(false);
        result = true;
        break;
      // The result goes in by reference: confirming on the current slot sets it to true and ends
      // the loop. Otherwise the card waits for its next press.
      case ButtonPress::DeleteCampaign: co_yield AskToDelete(targetDepth, buttonPress, result.value); break;
      // AskToDelete consumes these while its question is open; here they have no effect.
      case ButtonPress::Confirm:
      case ButtonPress::Cancel: break;
    }
  }
}

/// The campaign that is being played is not deleted here: the program restarts it.
Routine::Steps SaveDataPanel::AskToDelete(SkeinValueRef<int> targetDepth, ButtonPress& buttonPress,
                                          bool& restartsCurrent) {
  const Ref<Menu> menu = _menu;
  ContinueGamePanel->SetActive(false);
  ConfirmationPanel->SetActive(true);
  confirmationText->SetKey("saveSlotNewGameConfirm");
  // Cancel gets the selection, so pressing twice in a row does not delete a campaign.
  cancelButton->Select();
  const PanelLevel level = PanelLevel::Open(*targetDepth);
  co_yield level.UntilPressOrClosed(PressArgument);

  // A confirmation counts only while the question is still open; closing it means no.
  if (!level.isClosed() && buttonPress == ButtonPress::Confirm) {
    // Leaves no button selected while the deletion runs.
    menu->SetCurrentSelectedSceneObject(nullptr);
    restartsCurrent = isCurrentSlot();
    // Leaves with the question still open and the card not redrawn, because Run_ now ends with
    // true and its caller takes over.
    if (restartsCurrent) co_return;
    co_yield DeleteCampaign(slotNum);
  }
  // A Back that came while the campaign was deleted has closed the question already: one more close would take the
  // slots with it.
  if (!level.isClosed()) menu->HideOne();
  // Reads the slot afresh: a deleted campaign gives the empty face, a refusal brings the campaign
  // back, and the selection returns to the card either way.
  ResetUI(true);
}
