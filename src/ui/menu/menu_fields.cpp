// What the menu's template sets, and what its buttons call.

#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/canvas/input_field.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/canvas/toggle.h"
#include "engine/render/material.h"
#include "platform/cloud/playfab_loading_overlay.h"
#include "routine/routine.h"
#include "services/audio/audio_emitter.h"
#include "services/input/touch_player_handler.h"
#include "services/text/localized_text.h"
#include "ui/heraldry/blazon_editor.h"
#include "ui/map/map_timeline_menu.h"
#include "ui/menu/menu.h"
#include "ui/menu/proximity_list_handler.h"

// Ties the menu's template to a Menu object in two halves: references and settings come in through
// the fields, and presses go out through the methods. Most controls do no work themselves: they
// hand one fixed value to PressMain, PressOption or PressNetworking, or write an answer into a
// prompt's routine, and the running panel acts on it. The names listed are those the template
// refers to, so renaming a member or a quoted name means changing the template with it. Many of
// these members are private and can be reached here through REFLECTED in the class.
REFLECT(Menu, Component) {
  // The initialisers in menu.h hold until the template supplies a value: this one starts true, the
  // next three false.
  FIELD(coopAllowed);
  FIELD(coopAllowedForAllMobiles);
  FIELD(coopSwapPlayers);
  FIELD(cloudSavesEnabled);
  FIELD(mapRollOut);
  FIELD(mapRollIn);
  FIELD(timelineRollOut);
  FIELD(timelineRollIn);
  FIELD(continueButton);
  FIELD(cloudSavePanel);
  FIELD(challengePanel);
  FIELD(mapTimelineMenu);
  FIELD(loadingPanel);
  FIELD(singlePlayerTouchHandler);
  FIELD(coopTopTouchHandler);
  FIELD(coopBottomTouchHandler);
  // The two canvas sizes are both close to 16:9 (480 by 270 and 426 by 240), so switching between
  // them changes scale and hardly changes layout.
  FIELD(bigScreenResolution);
  FIELD(smallScreenResolution);
  FIELD(bigScreenMinHeight);
  FIELD(fullscreenMaterial);
  // Driven by the menu's animations, so it changes while the menu runs, unlike the references
  // around it.
  FIELD(fullscreenEffectStrength);
  FIELD(selectSound);
  FIELD(buttonPressSound);
  FIELD(openSound);
  FIELD(closeSound);
  FIELD(menuMusic);
  FIELD(mainMenu);
  FIELD(mainButtons);
  FIELD(dominionText);
  FIELD(loadTestButtons);
  FIELD(revisionNumber);
  FIELD(saveAndQuitButton);
  FIELD(saveButton);
  FIELD(multiplayerButton);
  FIELD(mapButton);
  FIELD(newGamebutton);
  FIELD(campaignButton);
  FIELD(coopStopButton);
  FIELD(challengeButton);
  FIELD(challengeQuickButton);
  FIELD(splitScreenCoopTablet);
  FIELD(difficultyContainer);
  FIELD(difficultyLocText);
  FIELD(dayCounter);
  FIELD(islandDayCounter);
  FIELD(dayCounterCrown);
  // The day colours start white, so one the template leaves out shows as white.
  FIELD(textColorNormalDay);
  FIELD(textColorBossDay);
  FIELD(textColorRecoveryDay);
  FIELD(islandDayCounterNormalDay);
  FIELD(ShieldPlaceholder);
  // Only the templates are listed. The shield and the editor made from them (menuShield,
  // blazonEditor and their parts) are replaced each time the menu comes up, so a reference set
  // here would not last.
  FIELD(ShieldPrefab);
  FIELD(blazonEditorPrefab);
  FIELD(userPanel);
  FIELD(usernameText);
  FIELD(switchPlayerButton);
  FIELD(leaderboardsButton);
  FIELD(achievementsButton);
  FIELD(googlePlayButton);
  FIELD(remoteUserPanel);
  FIELD(localUserText);
  FIELD(remoteUserText);
  FIELD(optionsPanel);
  FIELD(soundVolume);
  FIELD(musicVolume);
  FIELD(zoom);
  FIELD(split);
  FIELD(zoomButtonLeft);
  FIELD(zoomButtonRight);
  FIELD(fullScreenToggle);
  FIELD(shouldShowBlazonOption);
  FIELD(blazonOption);
  FIELD(blazonInput);
  FIELD(privacyPolicyButton);
  FIELD(networkingPanel);
  FIELD(networkingBackButton);
  FIELD(CoopToggle);
  FIELD(rootNetConnectUI_Root);
  FIELD(rootNetConnectUI_Disconnect);
  FIELD(rootNetConnectUI_Invite);
  FIELD(rootNetConnectUI_Proximity);
  FIELD(rootNetConnectUI_Direct);
  FIELD(rootNetConnectUI_JoinAllowed);
  FIELD(rootNetConnectUI_LocalEnabled);
  FIELD(rootNetConnectUI_SearchProximity);
  FIELD(rootNetConnectUI_OpenFriends);
  FIELD(rootNetConnectUI_DirectConnect);
  FIELD(rootNetConnectUI_ConnectIP);
  // The neighbouring selectableNetworkButtons is not listed, so code has to fill it.
  FIELD(proximityListHandler);
  FIELD(confirmNewGamePanel);
  FIELD(confirmEjectClientPanel);
  FIELD(confirmLeaveGamePanel);
  FIELD(confirmQuitPanel);
  FIELD(quitPopupBackButton);
  FIELD(saveDataPanel);
  FIELD(savePromptPanel);
  FIELD(saveFailurePanel);
  FIELD(loadInvalidVersionPanel);
  FIELD(coopPromptPanel);
  FIELD(coopEndPromptPanel);
  FIELD(genericDialogPanel);
  FIELD(genericDialogText);
  FIELD(challengeRankUpPanel);
  FIELD(twoPlayersRequiredPrompt);
  FIELD(statsPanel);
  // Entry n here belongs with entry n of canvasGroupsButtons: if the panel at 2 is the one
  // ShownPanelIndex finds, the button at 2 is its match. Adding, removing or moving an entry in
  // one list needs the same change in the other.
  FIELD(canvasGroups);
  FIELD(canvasGroupsButtons);
  // The last five fields only give the template's entries a member to land in, so setting them has
  // no effect on the menu.
  FIELD(confirmNetworkLossPanel);
  FIELD(mapAndTimelinePanel);
  FIELD(fakeBlazonButton);
  FIELD(rootNetConnectUI_AllowJoin);
  FIELD(splitscreenToggle);

  // Only ever raises the flag; this call cannot lower it again.
  METHOD(SetOpenAnimationCompleted);
  METHOD_AS("OnButtonHideCurrentPanel", self.HideOne());

  // The main panel
  METHOD(OnButtonContinue);
  METHOD(OnButtonManagePlayfabAccount);
  METHOD(OnButtonSwitchPlayer);
  METHOD(OnButtonGooglePlay);
  METHOD(OnButtonSplitScreenCoopTablet);
  METHOD(OnButtonAchievements);
  METHOD(OnButtonLeaderboards);
  METHOD_AS("OnButtonNewGame", self.PressMain(Menu::MainButtonPress::NewGame));
  METHOD_AS("OnButtonCampaign", self.PressMain(Menu::MainButtonPress::Campaign));
  METHOD_AS("OnButtonChallenges", self.PressMain(Menu::MainButtonPress::Challenge));
  // The template's wording and the press differ here: the quick challenge button sends
  // CurrentChallenge, while OnButtonChallenges sends Challenge.
  METHOD_AS("OnButtonQuickChallenge", self.PressMain(Menu::MainButtonPress::CurrentChallenge));
  METHOD_AS("OnButtonOptions", self.PressMain(Menu::MainButtonPress::Options));
  METHOD_AS("OnButtonCreditsPlay", self.PressMain(Menu::MainButtonPress::Credits));
  METHOD_AS("OnButtonOpenNetMenu", self.PressMain(Menu::MainButtonPress::Networking));
  METHOD_AS("OnButtonSaveAndQuit", self.PressMain(Menu::MainButtonPress::SaveAndQuit));
  METHOD_AS("OnButtonSave", self.PressMain(Menu::MainButtonPress::Save));
  METHOD_AS("OnButtonMap", self.PressMain(Menu::MainButtonPress::Map));
  // Opens the editor only. The presses made inside it, such as NextEmblem, are BlazonEditorPress
  // values and go through SetBlazonEditorPress.
  METHOD_AS("OnButtonBlazonEditor", self.PressMain(Menu::MainButtonPress::BlazonEditor));

  // Options
  METHOD(OnToggleFullScreen);
  // ToggleFullscreen and BlazonInput have no fixed-press entry below; their controls are bound to
  // methods of their own instead.
  METHOD(OnInputBlazonChanged);
  METHOD(OnButtonPrivacyPolicy);
  // A setting with two directions has a button and a press for each, so the press alone tells
  // which way to step and no value goes with it.
  METHOD_AS("OnButtonNextLanguage", self.PressOption(Menu::OptionsButtonPress::NextLanguage));
  METHOD_AS("OnButtonPreviousLanguage", self.PressOption(Menu::OptionsButtonPress::PreviousLanguage));
  METHOD_AS("OnButtonZoomUp", self.PressOption(Menu::OptionsButtonPress::ZoomUp));
  METHOD_AS("OnButtonZoomDown", self.PressOption(Menu::OptionsButtonPress::ZoomDown));
  METHOD_AS("OnButtonSplitToggled", self.PressOption(Menu::OptionsButtonPress::SplitToggled));
  METHOD_AS("OnButtonSoundUp", self.PressOption(Menu::OptionsButtonPress::SoundUp));
  METHOD_AS("OnButtonSoundDown", self.PressOption(Menu::OptionsButtonPress::SoundDown));
  METHOD_AS("OnButtonMusicUp", self.PressOption(Menu::OptionsButtonPress::MusicUp));
  METHOD_AS("OnButtonMusicDown", self.PressOption(Menu::OptionsButtonPress::MusicDown));
  METHOD_AS("OnButtonSetBlazon", self.PressOption(Menu::OptionsButtonPress::SetBlazon));

  // Networking
  METHOD(OnToggleSplitscreen);
  // The toggles pass their new state along with the press. Switching on and switching off send the
  // same ToggleNetworkingAllowed, with true or false beside it.
  METHOD(OnToggleNetworkingAllowed);
  METHOD(OnToggleLocalCommunication);
  METHOD(OnInputIPField);
  METHOD(OnButtonDirectConnect);
  // These presses carry no state, so toggleInput stays at its default of false.
  METHOD_AS("OnButtonOpenFriends", self.PressNetworking(Menu::NetworkingButtonPress::OpenFriends));
  METHOD_AS("OnButtonSearchProximity", self.PressNetworking(Menu::NetworkingButtonPress::SearchForProximityGame));
  METHOD_AS("OnButtonDisconnect", self.PressNetworking(Menu::NetworkingButtonPress::Disconnect));

  // Prompts
  METHOD_AS("OnButtonNewGameConfirmed", self.showNewGameConfirmPanel->Trigger());
  // The confirmation routines have a bool result and no press argument, so there is nothing to
  // write and the button triggers the routine itself.
  METHOD_AS("OnButtonConfirmClientEject", self.showClientEjectConfirmPanel->Trigger());
  METHOD_AS("OnButtonConfirmLeaveGame", self.showClientLeaveConfirmPanel->Trigger());
  // The quit popup has neither a press argument nor a result, so its answer goes to the main panel
  // as the same press that OnButtonSaveAndQuit sends.
  METHOD_AS("OnButtonConfirmQuit", self.PressMain(Menu::MainButtonPress::SaveAndQuit));
  METHOD_AS("OnButtonCancelQuit", self.HideOne());
  // The number in SetArg is the argument's place in the routine's declaration, counted from 0.
  // Here the bool for hiding the restart options is 0 and the response is 1. AwaitAnswer waits on
  // one such place, so adding an argument before the response means changing the number in all
  // four buttons and in the wait.
  METHOD_AS("OnButtonSaveFailurePromptTryAgain", self.showSaveFailurePrompt->SetArg1(SaveFailureResponse::TryAgain));
  METHOD_AS("OnButtonSaveFailurePromptRestartIsland",
            self.showSaveFailurePrompt->SetArg1(SaveFailureResponse::RestartIsland));
  METHOD_AS("OnButtonSaveFailurePromptRestartCampaign",
            self.showSaveFailurePrompt->SetArg1(SaveFailureResponse::RestartCampaign));
  METHOD_AS("OnButtonSaveFailurePromptContinueAnyway",
            self.showSaveFailurePrompt->SetArg1(SaveFailureResponse::ContinueAnyway));
  // The response is this routine's only argument, hence 0; the second type in its declaration is
  // the result.
  METHOD_AS("OnButtonLoadInvalidVersionPromptDeleteLocal",
            self.showLoadInvalidVersionPrompt->SetArg0(LoadInvalidVersionResponse::DeleteLocal));
  METHOD_AS("OnButtonLoadInvalidVersionPromptQuit",
            self.showLoadInvalidVersionPrompt->SetArg0(LoadInvalidVersionResponse::Quit));
  // Staying is written as an answer too, which lets AwaitAnswer tell it from backing out of the
  // prompt.
  METHOD_AS("OnButtonCoopPromptStaySinglePlayer", self.showCoopPrompt->SetArg0(CoopPromptResponse::StaySinglePlayer));
  METHOD_AS("OnButtonCoopPromptStartCoop", self.showCoopPrompt->SetArg0(CoopPromptResponse::StartSplitscreen));
  METHOD_AS("OnButtonCoopEndPromptStaySplitscreen",
            self.showCoopEndPrompt->SetArg0(CoopEndPromptResponse::StaySplitscreen));
  // Starting single player and StopSplitscreen are the same choice, named from the two sides.
  METHOD_AS("OnButtonCoopEndPromptStartSinglePlayer",
            self.showCoopEndPrompt->SetArg0(CoopEndPromptResponse::StopSplitscreen));
  // The message is argument 0 and the dialog's type is 1, so the press is 2. Both buttons write to
  // the same place, and the value alone tells Ok from Cancel.
  METHOD_AS("OnGenericDialogButtonOk", self.showGenericDialog->SetArg2(GenericDialogueReturn::Ok));
  METHOD_AS("OnGenericDialogButtonCancel", self.showGenericDialog->SetArg2(GenericDialogueReturn::Cancel));
}
