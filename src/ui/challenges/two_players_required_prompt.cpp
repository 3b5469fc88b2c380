/*
 * Stops time and asks what to do about the missing second player, then waits for a button or for a
 * client to connect. The buttons answer by writing the routine's first argument, and that change
 * is what wakes it. Time and menu are then put back as they were found.
 */
#include "ui/challenges/two_players_required_prompt.h"

#include "common/units/require.h"
#include "engine/canvas/button.h"
#include "engine/canvas/event_system.h"
#include "engine/input/controller.h"
#include "engine/input/input.h"
#include "net/network_big_boss.h"
#include "ui/menu/menu.h"
#include "ui/menu/panel_stack.h"

REFLECT(TwoPlayersRequiredPrompt, Component) {
  FIELD(focusElement);
  FIELD(inviteFriendButton);
  METHOD(OnButtonCoop);
  METHOD(OnButtonInivite);
  METHOD(OnButtonQuitChallenge);
}

ROUTINE(TwoPlayersRequiredPrompt::ShowTwoPlayersRequiredPrompt_).Slots("buttonPress", "result");

void TwoPlayersRequiredPrompt::Init() {
  // The routine is static and takes no component, hence no "this" here.
  showTwoPlayersRequiredPrompt = Skein::Create<&TwoPlayersRequiredPrompt::ShowTwoPlayersRequiredPrompt_>();
  eventSys = Require::UniqueSceneObjectWithTag("EventSystem")->GetComponent<EventSystem>();
  controllingPlayer = &Input::GetPlayer(0);
}

void TwoPlayersRequiredPrompt::OnStart() {
  const Ref<NetworkBigBoss> network = NetworkBigBoss::Instance();
  if (!network || !network->enableNetworking) inviteFriendButton->object()->SetActive(false);
}

void TwoPlayersRequiredPrompt::OnUpdate() {
  const Controller* used = controllingPlayer->lastActiveController();
  const bool isPointing = used && used->type == ControllerType::Mouse;
  // Gives a lost selection back to keyboard or gamepad, which cannot move without one. A mouse
  // needs none; if no controller has been used yet, the focus is set as well.
  if (!isPointing && !eventSys->currentSelected()) eventSys->SetSelected(focusElement);
}

void TwoPlayersRequiredPrompt::OnButtonCoop() {
  showTwoPlayersRequiredPrompt->SetArg0(TwoPlayersRequiredPromptReturn::Coop);
}

void TwoPlayersRequiredPrompt::OnButtonInivite() {
  showTwoPlayersRequiredPrompt->SetArg0(TwoPlayersRequiredPromptReturn::Invite);
}

void TwoPlayersRequiredPrompt::OnButtonQuitChallenge() {
  showTwoPlayersRequiredPrompt->SetArg0(TwoPlayersRequiredPromptReturn::QuitChallenge);
}

Routine::Steps TwoPlayersRequiredPrompt::ShowTwoPlayersRequiredPrompt_(
    TwoPlayersRequiredPromptReturn& buttonPress, Routine::Return<TwoPlayersRequiredPromptReturn>& result) {
  const Ref<Menu> menu = Menu::Inst();
  // Has to be read before the panel opens, since the panel itself would count as a shown menu.
  const bool menuPreviouslyOpen = Menu::IsMenuShown();
  const float previousTimeScale = Time::timeScale();
  Time::setTimeScale(0.f);
  PanelLevel::Open(menu->targetDepth);
  result = TwoPlayersRequiredPromptReturn::QuitChallenge;

  co_yield Wait::Until().ArgChange(0) | Wait::Until().True(NetworkBigBoss::IsClientPresent);
  if (Routine::ChangingArg() == 0) {
    menu->PlayPressSound();
    result = buttonPress;
  }
  // Comes after the button's answer and overrides it: if Quit is pressed just as a client is
  // present, the result is PlayerJoining.
  if (NetworkBigBoss::IsClientPresent()) result = TwoPlayersRequiredPromptReturn::PlayerJoining;
  Time::setTimeScale(previousTimeScale);
  // Over an open menu only this level is taken off, so the player returns to that menu; otherwise
  // the whole menu goes.
  menuPreviouslyOpen ? menu->HideOne() : menu->Hide();
}
