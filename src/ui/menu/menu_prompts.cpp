/*
 * Asks the menu's questions: yes-or-no panels inside the menu, and prompts that can also come up
 * while the menu is closed. The yes-or-no panels share Confirm, while most prompts share
 * AwaitAnswer, which reports whether a button was pressed or the level was closed. Each prompt
 * then turns closing into its own mild default answer. Prompts that stop time remember the scale
 * they found, and they put the menu's objects back only after their panel has faded out.
 */
#include "common/system/misc.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/text.h"
#include "engine/core/utf8.h"
#include "net/network_big_boss.h"
#include "net/transport/engine_net_router.h"
#include "platform/cloud/login_screens.h"
#include "services/input/inactive_input_detector.h"
#include "services/text/language.h"
#include "services/text/localized_text.h"
#include "ui/menu/menu.h"
#include "ui/menu/panel_stack.h"

ROUTINE(Menu::ShowNewGameConfirmPanel_);
ROUTINE(Menu::ShowClientEjectConfirmPanel_);
ROUTINE(Menu::ShowClientLeaveConfirmPanel_);
ROUTINE(Menu::ShowSaveFailurePrompt_).Slots("hideRestartOptions", "buttonPress");
ROUTINE(Menu::ShowCoopPrompt_).Slots("buttonPress");
ROUTINE(Menu::ShowCoopEndPrompt_).Slots("buttonPress");
// The position of buttonPress differs between the prompts, and the index given to AwaitAnswer has
// to match it: 2 here, 1 for the save failure prompt and 0 for the two co-op prompts.
ROUTINE(Menu::ShowGenericDialog_).Slots("message", "type", "buttonPress");
ROUTINE(Menu::ShowLoadInvalidVersionPrompt_).Slots("buttonPress");
ROUTINE(Menu::ShowQuitPopup_);

namespace {

constexpr float DisconnectTimeout = 3.f;

/// Answers the time scale that it found.
float StopTime() {
  const float previous = Time::timeScale();
  Time::setTimeScale(0.f);
  return previous;
}

}  // namespace

// Yes or no, inside the menu

Routine::Steps Menu::Confirm(Ref<CanvasGroup> panel, Routine::Return<bool>& result) {
  const PanelLevel level = PanelLevel::Open(targetDepth);
  co_yield Fade(panel, true);
  // Yes triggers the routine, while No or going back lowers the depth. Whichever comes first ends
  // the wait.
  co_yield Wait::Until().Triggered() | level.UntilClosed();
  PlayPressSound();
  // Has to be read before HideOne, which lowers the depth and would make a Yes look like a closed
  // panel.
  result = !level.isClosed();
  // After a Yes the level is still open and has to be given back here; after a No the depth has
  // already fallen.
  if (!level.isClosed()) HideOne();
  co_yield Fade(panel, false);
}

Routine::Steps Menu::ShowNewGameConfirmPanel_(Routine::Return<bool>& result) {
  co_yield Confirm(confirmNewGamePanel, result);
}

Routine::Steps Menu::ShowClientEjectConfirmPanel_(Routine::Return<bool>& result) {
  co_yield Confirm(confirmEjectClientPanel, result);
}

Routine::Steps Menu::ShowClientLeaveConfirmPanel_(Routine::Return<bool>& result) {
  co_yield Confirm(confirmLeaveGamePanel, result);
}

void Menu::ShowConfirmQuitPopup() {
  // A second request while the popup is up is ignored.
  if (!confirmQuitPanel->activeInHierarchy()) showQuitPopup->Start();
}

Routine::Steps Menu::ShowQuitPopup_() {
  // The login screens' object stays up with the menu; only a login screen that is open gives way to the popup. Closing
  // a level for nothing would close the main panel under it, and its Yes with it.
  if (LoginScreens::InstExists() &&
      (LoginScreens::Inst()->showLoginScreen->running() || LoginScreens::Inst()->showLogoutScreen->running())) {
    HideOne();
    // The login screen looks at the depth at each update: it must see the lowered depth before the popup raises it
    // again, or it stays open under the popup.
    co_yield Wait::For().Updates(1) + Wait::For().LateUpdates(1);
  }
  // The popup returns no result. It only stays up until its level is closed.
  const PanelLevel level = PanelLevel::Open(targetDepth);
  confirmQuitPanel->object()->SetActive(true);
  Select(quitPopupBackButton);
  co_yield level.UntilClosed();
  confirmQuitPanel->object()->SetActive(false);
  Select(nullptr);
}

// Prompts that come up with or without the menu

/// An answer leaves the depth raised, until the next Hide or the next opening of the main panel.
Routine::Steps Menu::AwaitAnswer(Ref<CanvasGroup> panel, int pressArgument, bool hideRestartOptions, bool& answered) {
  // The menu may be locked for the very save that has failed.
  const bool wasInteractable = _interactable;
  Unlock();
  OnMenuNavigate();
  const PanelLevel level = PanelLevel::Open(targetDepth);
  co_yield Fade(panel, true, hideRestartOptions);
  // pressArgument is the index of the calling routine's buttonPress slot. The caller reads that
  // slot only if answered is true, since after a plain closing it holds no answer to this
  // question.
  co_yield level.UntilPressOrClosed(pressArgument);
  answered = !level.isClosed();
  if (answered) PlayPressSound();
  setInteractable(wasInteractable);
}

Routine::Steps Menu::ShowSaveFailurePrompt_(bool hideRestartOptions, SaveFailureResponse& buttonPress,
                                            Routine::Return<SaveFailureResponse>& result) {
  // With a client present the game is not stopped, and the scale is merely noted. Either way, the
  // later restore puts back the scale found here.
  const float previousTimeScale = NetworkBigBoss::IsClientPresent() ? Time::timeScale() : StopTime();
  PushedObjects pushed = HideMainPanelParts(false);
  // The prompt may come up while the menu is off, so its object is switched on through the pushed
  // objects and Restore puts it back.
  pushed.Push(object(), true);
  if (!showMainPanel->running()) _animator->Play(APOut, 1.f);

  bool answered = false;
  co_yield AwaitAnswer(saveFailurePanel, 1, hideRestartOptions, answered);
  // Closing the prompt without a choice counts as going on without the save.
  result = answered ? buttonPress : SaveFailureResponse::ContinueAnyway;
  Time::setTimeScale(previousTimeScale);
  co_yield Fade(saveFailurePanel, false);
  // Comes after the fade, because putting the menu object back may switch it off and take the
  // panel with it.
  pushed.Restore();
}

void Menu::WordCoopQuestion(Ref<CanvasGroup> panel, const char* byController, const char* byMenu) {
  const Ref<InactiveInputDetector> detector = InactiveInputDetector::Inst();
  // Both co-op panels need a child "Box" with a child "Question" that carries the LocalizedText.
  // Renaming either object breaks this lookup.
  const Ref<SceneObject> question = panel->object()->FindChild("Box")->FindChild("Question");
  // Without a detector the question is worded as one asked from the menu.
  question->GetComponent<LocalizedText>()->SetKey(detector && detector->askedByController ? byController : byMenu);
}

// The caller has to keep the returned objects and call Restore on them at the end. It also
// switches the menu object off itself, just before that.
Menu::PushedObjects Menu::BeginCoopPrompt() {
  SetActivePlayer(0);
  object()->SetActive(true);
  _animator->Play(APOut, 1.f);
  return HideMainPanelParts(true);
}

Routine::Steps Menu::ShowCoopPrompt_(CoopPromptResponse& buttonPress, Routine::Return<CoopPromptResponse>& result) {
  const float previousTimeScale = StopTime();
  PushedObjects pushed = BeginCoopPrompt();
  WordCoopQuestion(coopPromptPanel, "menuCoopPromptText", "menuCoop");
  bool answered = false;
  co_yield AwaitAnswer(coopPromptPanel, 0, false, answered);
  result = answered ? buttonPress : CoopPromptResponse::StaySinglePlayer;
  Time::setTimeScale(previousTimeScale);

  // Splitscreen takes the place of an online game, so the connection is ended first. The panel
  // stays up meanwhile, as its fade comes afterwards.
  if (result.value == CoopPromptResponse::StartSplitscreen && NetworkBigBoss::IsOnline()) {
    co_yield NetworkBigBoss::Instance()->CallDisconnect(DisconnectTimeout);
    // Follows however the wait above ended, so a disconnect that ran into its timeout is still
    // forced through.
    NetworkBigBoss::engineNetRouter()->ForceImmediateDisconnect();
  }
  co_yield Fade(coopPromptPanel, false);
  object()->SetActive(false);
  pushed.Restore();
}

Routine::Steps Menu::ShowCoopEndPrompt_(CoopEndPromptResponse& buttonPress,
                                        Routine::Return<CoopEndPromptResponse>& result) {
  const float previousTimeScale = StopTime();
  PushedObjects pushed = BeginCoopPrompt();
  WordCoopQuestion(coopEndPromptPanel, "menuCoopEndPromptText", "menuCoopEnd");
  bool answered = false;
  co_yield AwaitAnswer(coopEndPromptPanel, 0, false, answered);
  // Nothing is torn down here: StopSplitscreen is only handed back, and acting on it is left to
  // the caller.
  result = answered ? buttonPress : CoopEndPromptResponse::StaySplitscreen;
  Time::setTimeScale(previousTimeScale);

  co_yield Fade(coopEndPromptPanel, false);
  object()->SetActive(false);
  pushed.Restore();
}

Routine::Steps Menu::ShowGenericDialog_(std::string message, GenericDialogueType type,
                                        GenericDialogueReturn& buttonPress,
                                        Routine::Return<GenericDialogueReturn>& result) {
  // Has to be read before the menu object is switched on below, after which activeSelf would be
  // true in any case.
  const bool overOtherScreen = !showMainPanel->running() && activeSelf();
  const float previousTimeScale = StopTime();
  PushedObjects pushed = HideMainPanelParts(true);
  object()->SetActive(true);
  _animator->Play(APInEmpty, 1.f);

  const Ref<SceneObject> box = genericDialogText->parent();
  // Exactly one of the two button groups is shown, according to the type.
  Misc::FindDeepChild(box, "OkCancelOptions")->SetActive(type == GenericDialogueType::OkCancel);
  Misc::FindDeepChild(box, "ConfirmOptions")->SetActive(type == GenericDialogueType::Confirm);
  genericDialogText->text = Utf8::ToUpper(message);
  // Font and size are taken at each opening, so a language chosen since the last dialog is
  // followed.
  genericDialogText->font = Language::current()->menuFont->font;
  genericDialogText->fontSize = Language::current()->menuFont->size;

  bool answered = false;
  co_yield AwaitAnswer(genericDialogPanel, 2, false, answered);
  result = answered ? buttonPress : GenericDialogueReturn::Cancel;
  Time::setTimeScale(previousTimeScale);
  co_yield Fade(genericDialogPanel, false);

  pushed.Restore();
  // Looked at after Restore, so that it tells whether the main panel was up before the dialog. If
  // so, the menu goes back to its open state.
  if (mainMenu->activeSelf()) {
    _animator->Play(APIn, 1.f);
    SetOpenAnimationCompleted();
  } else if (!overOtherScreen) {
    // Nothing else was using the menu, so it is closed completely. Hide also takes back the depth
    // that AwaitAnswer left raised. Time ends at 1 here, even if the dialog had found it at 0.
    // Over another screen, such as the invalid version prompt, neither branch runs and the menu
    // stays up.
    object()->SetActive(false);
    Hide();
    Time::setTimeScale(1.f);
  }
}

/// There is no backing out of this one.
Routine::Steps Menu::ShowLoadInvalidVersionPrompt_(LoadInvalidVersionResponse& buttonPress,
                                                   Routine::Return<LoadInvalidVersionResponse>& result) {
  object()->SetActive(true);
  co_yield Fade(loadInvalidVersionPanel, true);
  result = LoadInvalidVersionResponse::Quit;
  // No level is opened and only slot 0 is waited for, so lowering the depth does not end this
  // prompt.
  co_yield Wait::Until().ArgChange(0);
  PlayPressSound();

  if (buttonPress == LoadInvalidVersionResponse::DeleteLocal) {
    // Deleting needs a second yes. A Cancel there does not lead back to the first question: the
    // result stays Quit, as set above.
    co_yield showGenericDialog->Call(Language::Get("menuConfirmReset"), GenericDialogueType::OkCancel);
    if (showGenericDialog->popReturnValue() == GenericDialogueReturn::Ok)
      result = LoadInvalidVersionResponse::DeleteLocal;
  }
  co_yield Fade(loadInvalidVersionPanel, false);
  object()->SetActive(false);
}
