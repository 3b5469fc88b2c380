/*
 * Runs the options panel and the coat of arms editor, each as a routine that takes a level on the
 * menu's depth and loops until that level is closed. The handlers here write a press into a slot
 * of the running routine, whose loop wakes up and applies it. Changes take effect at once, while
 * SaveSettings runs once, after the panel has closed and only if something was pressed. Both
 * routines suppress the inactive input detector for as long as they wait for presses.
 */
#include "common/scene/managers.h"
#include "common/units/util.h"
#include "engine/canvas/button.h"
#include "engine/canvas/input_field.h"
#include "engine/canvas/text.h"
#include "engine/core/utf8.h"
#include "flow/game.h"
#include "net/network_big_boss.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/screen_manager.h"
#include "saves/campaign_save_data.h"
#include "services/audio/audio_manager.h"
#include "services/input/inactive_input_detector.h"
#include "services/text/language.h"
#include "ui/menu/menu.h"
#include "ui/menu/panel_stack.h"

// Slots count from zero in this order: SetArg0 writes buttonPress, SetArg1 textInput and SetArg2
// toggleInput, and the routine waits on slot 0. A change of order here has to be followed in those
// calls.
ROUTINE(Menu::ShowOptionsPanel_).Slots("buttonPress", "textInput", "toggleInput", "result");
ROUTINE(Menu::ShowBlazonEditor_).Slots("press");

namespace {

// Ten steps of this size cover a volume from 0 to 1, so a volume of 0.7 is shown as 7. The two
// constants have to change together.
constexpr float VolumeStep = 0.1f;
constexpr float VolumeSteps = 10.f;  // shown from 0 to 10
/// From this redraw of a single colour on, a player who is still not satisfied is offered any colour at all.
constexpr int FreeColoursFromDraw = 10;

/// Saves the global record alone.
Wait SaveSettings() {
  return Managers::Inst()->game->saveGameWithFailurePrompt->Call(std::nullopt, false, true, false);
}

// numRandoms belongs to the caller and counts the draws of all three single colours together.
// Draws 1 to 9 pass true, the tenth and later ones false, even when they were spread over
// different colours. RandomiseAll leaves the count alone.
void EditCoatOfArms(Menu::BlazonEditorPress press, int& numRandoms) {
  using enum Menu::BlazonEditorPress;
  CampaignSaveData& campaign = *CampaignSaveData::current();
  CoatOfArms& coat = campaign.coatOfArms();
  switch (press) {
    case NextEmblem: coat.NextEmblem(); break;
    case PreviousEmblem: coat.PreviousEmblem(); break;
    case NextBackground: coat.NextBackground(); break;
    case PreviousBackground: coat.PreviousBackground(); break;
    case RandomisePrimaryColour: coat.RandomisePrimaryColour(++numRandoms < FreeColoursFromDraw); break;
    case RandomiseSecondaryColour: coat.RandomiseSecondaryColour(++numRandoms < FreeColoursFromDraw); break;
    case RandomiseEmblemColour: coat.RandomiseEmblemColour(++numRandoms < FreeColoursFromDraw); break;
    case RandomiseAll: campaign.RandomizeCoatOfArms(false); break;
  }
  // The edits above went through a reference to the campaign's own arms. The setter gets a
  // separate copy, so that its argument is not the very object it is to replace.
  campaign.setCoatOfArms(CoatOfArms(coat));
}

}  // namespace

Routine::Steps Menu::ShowOptionsPanel_(OptionsButtonPress& buttonPress, std::string& textInput, bool& toggleInput,
                                       Routine::Return<OptionsResult>& result) {
  const PanelLevel panel = PanelLevel::Open(targetDepth);
  result = OptionsResult::None;
  InactiveInputDetector::Inst()->Suppress();
  // Decided once, at opening: a client who joins while the panel is up does not take the option
  // away.
  blazonOption->SetActive(shouldShowBlazonOption && NetworkBigBoss::HasWorldAuth() &&
                          !NetworkBigBoss::IsClientPresent());
  co_yield Fade(optionsPanel, true);

  bool anyOptionChanged = false;
  while (true) {
    co_yield panel.UntilPressOrClosed(0);
    PlayPressSound();
    // Checked before the press is applied, because buttonPress still holds the last press when the
    // wait ended through closing; without this the last option would be applied a second time.
    if (panel.isClosed()) break;
    if (ApplyOption(buttonPress, textInput, toggleInput)) anyOptionChanged = true;
  }

  if (anyOptionChanged) {
    co_yield SaveSettings();
    const SaveFailureResponse answer = Managers::Inst()->game->saveGameWithFailurePrompt->peekReturnValue();
    // The other two answers, TryAgain and ContinueAnyway, leave the result at None.
    if (answer == SaveFailureResponse::RestartIsland) result = OptionsResult::RestartIsland;
    if (answer == SaveFailureResponse::RestartCampaign) result = OptionsResult::RestartCampaign;
  }
  co_yield Fade(optionsPanel, false);
  InactiveInputDetector::Inst()->EndSuppress();
}

// Answers true for each listed press, without comparing old and new values, so a press that leaves
// a setting as it was still leads to a save on closing.
bool Menu::ApplyOption(OptionsButtonPress press, const std::string& textInput, bool toggleInput) {
  const Ref<AudioManager> audio = Managers::Inst()->audioManager;
  const Ref<ScreenManager> screen = Managers::Inst()->screen;
  switch (press) {
    case OptionsButtonPress::NextLanguage: Language::SetNextLanguage(); return true;
    case OptionsButtonPress::PreviousLanguage: Language::SetPreviousLanguage(); return true;
    case OptionsButtonPress::ToggleFullscreen:
      screen->SetFullScreen(toggleInput);
      // The arrows depend on the zoom range, which is read again here after the change of screen
      // mode.
      RefreshZoom();
      return true;
    case OptionsButtonPress::ZoomUp: screen->SetZoom(screen->Zoom() + 1); return true;
    case OptionsButtonPress::ZoomDown: screen->SetZoom(screen->Zoom() - 1); return true;
    case OptionsButtonPress::SplitToggled: CameraMarshaller::Inst()->ToggleSplitOrientation(); return true;
    case OptionsButtonPress::SoundUp: audio->setSoundVolume(audio->soundVolume() + VolumeStep); return true;
    case OptionsButtonPress::SoundDown: audio->setSoundVolume(audio->soundVolume() - VolumeStep); return true;
    case OptionsButtonPress::MusicUp: audio->setMusicVolume(audio->musicVolume() + VolumeStep); return true;
    case OptionsButtonPress::MusicDown: audio->setMusicVolume(audio->musicVolume() - VolumeStep); return true;
    // The upper-case text goes back into the field, and SetBlazon later parses the field rather
    // than the textInput slot.
    case OptionsButtonPress::BlazonInput: blazonInput->text = Utf8::ToUpper(textInput); return true;
    case OptionsButtonPress::SetBlazon:
      // Text that does not read as arms changes nothing, and still counts.
      if (const std::optional<CoatOfArms> coat = CoatOfArms::ParseBlazon(blazonInput->text)) {
        CampaignSaveData::current()->setCoatOfArms(*coat);
        // Lowers the depth, so the panel's loop finds its level closed at the next wait and goes
        // on to save.
        HideOne();
      }
      return true;
  }
  return false;
}

void Menu::UpdateOptionTexts() {
  const Ref<AudioManager> audio = Managers::Inst()->audioManager;
  // Rounding hides the small errors that repeated steps of 0.1 leave in a float: 0.6999999 still
  // shows as 7.
  soundVolume->text = Format("{0}", Mathf::RoundToInt(audio->soundVolume() * VolumeSteps));
  musicVolume->text = Format("{0}", Mathf::RoundToInt(audio->musicVolume() * VolumeSteps));
  zoom->text = Format("{0}x", Managers::Inst()->screen->Zoom());
  // Without a camera marshaller the label keeps its previous text.
  if (CameraMarshaller::InstExists()) {
    split->text = CameraMarshaller::Inst()->IsSplitOrientationHorizontal() ? "HORIZONTAL" : "VERTICAL";
  }
}

void Menu::RefreshZoom() {
  if (!Managers::InstExists()) return;
  const Ref<ScreenManager> screen = Managers::Inst()->screen;
  for (const Ref<Button>& arrow : {zoomButtonLeft, zoomButtonRight}) {
    // With a single possible zoom, such as a minimum and maximum of 1, both arrows disappear.
    arrow->object()->SetActive(screen->MinZoom() < screen->MaxZoom());
  }
}

void Menu::PressOption(OptionsButtonPress press) { showOptionsPanel->SetArg0(press); }

void Menu::OnToggleFullScreen(bool enabled) {
  // The value goes in before the press: the routine wakes on slot 0 and reads this slot when it
  // applies the press.
  showOptionsPanel->SetArg2(enabled);
  PressOption(OptionsButtonPress::ToggleFullscreen);
}

void Menu::OnInputBlazonChanged() {
  showOptionsPanel->SetArg1(blazonInput->text);
  PressOption(OptionsButtonPress::BlazonInput);
}

void Menu::OnButtonPrivacyPolicy() { Util::OpenUrl(Util::PrivacyPolicyUrl()); }

// The blazon editor

void Menu::SetBlazonEditorPress(BlazonEditorPress press) { showBlazonEditor->SetArg0(press); }

Routine::Steps Menu::ShowBlazonEditor_(BlazonEditorPress& press) {
  const PanelLevel panel = PanelLevel::Open(targetDepth);
  InactiveInputDetector::Inst()->Suppress();
  co_yield Fade(blazonEditorPanel, true, true);
  Select(blazonBackButton);

  bool blazonChanged = false;
  // The count of draws starts again at each opening of the editor, so the first nine single-colour
  // draws are restricted anew.
  for (int numRandoms = 0;;) {
    co_yield panel.UntilPressOrClosed(0);
    PlayPressSound();
    if (panel.isClosed()) break;
    EditCoatOfArms(press, numRandoms);
    blazonChanged = true;
    UpdateShieldButton();
  }

  if (blazonChanged) {
    co_yield SaveSettings();
    // Partner and listeners hear of the new arms once, after the save has ended, and not at each
    // press in the loop.
    if (NetworkBigBoss::IsClientPresent()) NetworkBigBoss::NotifyEmblemChange();
    CampaignSaveData::current()->AlertCoatOfArmsChange();
  }
  InactiveInputDetector::Inst()->EndSuppress();
  co_yield Fade(blazonEditorPanel, false, true);
}
