/*
 * Runs the networking panel of the menu and switches local co-op on and off. Buttons store their
 * press and its input in the slots of ShowNetworkingPanel_, whose loop wakes, performs the
 * matching connection step and waits again until its panel level closes. Steps that take time are
 * bracketed by SetNetworkBusy, which blocks the controls and afterwards resets them from the real
 * network state. A Join or Disconnect result goes back to the main panel, which closes the menu
 * with it. Managers::COOP_ENABLED is shared by both halves, because local co-op and a network
 * partner rule each other out in the controls.
 */
#include "common/scene/managers.h"
#include "common/units/mover.h"
#include "economy/payable.h"
#include "engine/canvas/button.h"
#include "engine/canvas/input_field.h"
#include "engine/canvas/toggle.h"
#include "engine/os/device.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "net/transport/engine_net_router.h"
#include "platform/playstation/ps4_session_manager.h"
#include "presentation/camera/camera_marshaller.h"
#include "realm/dominion.h"
#include "services/input/inactive_input_detector.h"
#include "services/text/language.h"
#include "ui/menu/menu.h"
#include "ui/menu/panel_stack.h"
#include "ui/menu/proximity_list_handler.h"
#include "world/cave/cave_helper.h"
#include "world/challenge/challenge_data.h"

// The positions matter: the press is slot 0, which the loop waits on, the toggle state is slot 1
// and the address is slot 2, matching SetArg0 to SetArg2 below.
ROUTINE(Menu::ShowNetworkingPanel_).Slots("buttonPress", "toggleInput", "ipInput", "result");

namespace {

constexpr float DisconnectTimeout = 3.f;
constexpr float RouterChangeTimeout = 1.f;
constexpr float CoopToggleSuppression = 1.f;
constexpr float CaveJoinOffset = 0.1f;

}  // namespace

bool Menu::IsNetworkingPanelOpen() const { return showNetworkingPanel->started(); }

// Suppress without a duration holds until EndSuppress, so the pair must enclose the whole loop; an
// early return in between would leave the inactivity check off. The panel level is opened before
// the fade, so closing during the fade is noticed at the first wait.
Routine::Steps Menu::ShowNetworkingPanel_(NetworkingButtonPress& buttonPress, bool& toggleInput, std::string& ipInput,
                                          Routine::Return<NetworkingPanelResult>& result) {
  ipInput = "127.0.0.1";
  const PanelLevel panel = PanelLevel::Open(targetDepth);
  result = NetworkingPanelResult::None;
  InactiveInputDetector::Inst()->Suppress();
  co_yield Fade(networkingPanel, true);

  while (true) {
    co_yield panel.UntilPressOrClosed(0);
    PlayPressSound();
    if (panel.isClosed()) break;
    switch (buttonPress) {
      case NetworkingButtonPress::ToggleSplitScreen: ToggleSplitScreen(toggleInput); break;
      case NetworkingButtonPress::ToggleNetworkingAllowed: co_yield toggleInput ? StartHosting() : StopHosting(); break;
      case NetworkingButtonPress::OpenFriends: break;
      case NetworkingButtonPress::ToggleLocalCommunication:
        co_yield toggleInput ? StartLocalCommunication() : StopLocalCommunication();
        break;
      case NetworkingButtonPress::SearchForProximityGame:
        co_yield proximityListHandler->Open()->Call(targetDepth);
        if (proximityListHandler->Open()->popReturnValue() == ProximityListHandler::Result::Join) {
          result = NetworkingPanelResult::Join;
        }
        break;
      case NetworkingButtonPress::DirectConnect: co_yield DirectConnect(ipInput, panel.level(), result.value); break;
      case NetworkingButtonPress::Disconnect:
        // The result is stored before the panel steps back one level. The main panel then sees
        // something other than None and closes the rest of the menu.
        result = NetworkingPanelResult::Disconnect;
        HideOne();
        break;
    }
  }
  InactiveInputDetector::Inst()->EndSuppress();
  co_yield Fade(networkingPanel, false);
}

// On PS4 an account check may come first, with the loading panel up and nothing selected so that
// no second press gets in. If it fails, UpdateMenuStatus puts the toggle, which the player has
// already flipped, back to the real state.
Routine::Steps Menu::StartHosting() {
  if (Device::platform() == RuntimePlatform::PS4) {
    const Ref<PS4SessionManager> session = Scenes::FindComponent<PS4SessionManager>();
    const ISkeinReturn<bool> check = session ? session->CheckAccountStatus : nullptr;
    if (check) {
      SetLoadingPanel(true);
      Select(nullptr);
      co_yield check->Call();
      SetLoadingPanel(false);
    }
    // Without a check there is nothing to fail.
    if (check && !check->popReturnValue()) {
      UpdateMenuStatus();
      co_return;
    }
  }
  SetNetworkBusy(true);
  co_yield NetworkBigBoss::engineNetRouter()->StartHosting()->Call();
  SetNetworkBusy(false);
}

// The partner's presence is remembered at the start because disconnecting changes it. With a
// partner connected, the toggle is turned back on until the ejection is confirmed, so declining
// leaves it showing the truth.
Routine::Steps Menu::StopHosting() {
  const bool hasPartner = NetworkBigBoss::IsClientPresent();
  if (hasPartner) {
    rootNetConnectUI_JoinAllowed->isOn = true;
    co_yield showClientEjectConfirmPanel->Call();
  }
  // The confirmation is popped only if it was shown; without a partner the left side is true and
  // the right side isn't evaluated.
  if (!hasPartner || showClientEjectConfirmPanel->popReturnValue()) {
    SetNetworkBusy(true);
    co_yield NetworkBigBoss::Instance()->CallDisconnect(DisconnectTimeout);
    SetNetworkBusy(false);
    if (hasPartner) rootNetConnectUI_JoinAllowed->isOn = false;
  }
  if (hasPartner) Select(networkingBackButton);
}

Routine::Steps Menu::StartLocalCommunication() {
  if (!rootNetConnectUI_JoinAllowed->isOn && (!NetworkBigBoss::IsEngineNetActive() || NetworkBigBoss::HasWorldAuth())) {
    // Starting local wireless play is up to a platform that has it.
    Log::Error("Activating Pia...");
    SetNetworkBusy(true);
    SetNetworkBusy(false);
    co_return;
  }
  // The toggle goes back to off while the player is asked, and stays off if they decline. Local
  // play isn't on until the existing connection has ended.
  rootNetConnectUI_LocalEnabled->isOn = false;
  co_yield showClientEjectConfirmPanel->Call();
  if (!showClientEjectConfirmPanel->popReturnValue()) co_return;

  SetNetworkBusy(true);
  co_yield NetworkBigBoss::Instance()->CallDisconnect(DisconnectTimeout);
  SetNetworkBusy(false);
  rootNetConnectUI_JoinAllowed->isOn = false;
  Time::setTimeScale(1.f);
}

// With a partner, the toggle is held on until the ejection is confirmed, as in StopHosting.
// Without one, no question is needed, and the search button is disabled at once because it depends
// on local play.
Routine::Steps Menu::StopLocalCommunication() {
  const bool hasPartner = NetworkBigBoss::IsClientPresent();
  if (hasPartner) {
    rootNetConnectUI_LocalEnabled->isOn = true;
    co_yield showClientEjectConfirmPanel->Call();
    if (!showClientEjectConfirmPanel->popReturnValue()) co_return;
  } else {
    rootNetConnectUI_SearchProximity->interactable = false;
  }
  SetNetworkBusy(true);
  co_yield NetworkBigBoss::Instance()->CallChangeToEngineNet(RouterChangeTimeout);
  SetNetworkBusy(false);
  if (!hasPartner) co_return;
  rootNetConnectUI_JoinAllowed->isOn = false;
  Select(rootNetConnectUI_LocalEnabled);
  Time::setTimeScale(1.f);
}

// The address is taken by value, so text typed while the confirmation is open doesn't change where
// this connects. An empty address does nothing. The question comes up for a client, who would
// leave the host's world, and for a host with a partner; a host alone connects without being
// asked.
Routine::Steps Menu::DirectConnect(std::string address, int depth, NetworkingPanelResult& result) {
  if (address.empty()) co_return;
  if (!NetworkBigBoss::HasWorldAuth() || NetworkBigBoss::IsClientPresent()) {
    co_yield showClientLeaveConfirmPanel->Call();
    if (!showClientLeaveConfirmPanel->popReturnValue()) co_return;
  }
  Managers::Inst()->game->blockStateProgression = true;
  NetworkBigBoss::Instance()->RegisterPendingConnection(address);
  result = NetworkingPanelResult::Join;
  // The depth may have changed while the confirmation was open. If this panel is at level 2 and
  // targetDepth has already dropped to 1, it is being closed elsewhere and Hide isn't called
  // again.
  if (targetDepth.value() == depth) Hide();
}

// Call it with true before a network step and with false after it, also when the step fails, or
// the controls stay disabled. The status update comes last because re-enabling alone doesn't
// decide which controls may be used.
void Menu::SetNetworkBusy(bool busy) {
  SetLoadingPanel(busy);
  ChangeNetworkButtons(!busy);
  if (!busy) UpdateMenuStatus();
}

void Menu::ChangeNetworkButtons(bool allowToPress) {
  for (const Ref<Selectable>& control : selectableNetworkButtons) control->setEnabled(allowToPress);
}

// Hosting online and local wireless play lock each other out. A lone host who is offline can use
// either toggle; once online, the local toggle is disabled, and once wireless is active, the join
// toggle is. Searching nearby needs wireless play already on and no partner yet.
void Menu::UpdateNetworkingStatus() {
  const bool isHost = NetworkBigBoss::HasWorldAuth();
  const bool wireless = NetworkBigBoss::IsPiaActive();
  const bool online = NetworkBigBoss::IsEngineNetActive() && NetworkBigBoss::IsOnline();
  const bool hasPartner = NetworkBigBoss::IsClientPresent();
  const bool mayTakePartner = isHost && !Managers::COOP_ENABLED && !ChallengeData::InSpChallenge();

  rootNetConnectUI_Disconnect->SetActive(!isHost);
  rootNetConnectUI_JoinAllowed->interactable = mayTakePartner && !wireless;
  rootNetConnectUI_JoinAllowed->isOn = online && isHost;
  rootNetConnectUI_DirectConnect->interactable = rootNetConnectUI_ConnectIP->interactable =
      !wireless && !Managers::COOP_ENABLED;
  rootNetConnectUI_OpenFriends->interactable = isHost && NetworkBigBoss::IsOnline() && !hasPartner;
  rootNetConnectUI_LocalEnabled->interactable = mayTakePartner && !online;
  rootNetConnectUI_LocalEnabled->isOn = wireless;
  rootNetConnectUI_SearchProximity->interactable = mayTakePartner && wireless && !hasPartner;
}

// Shows only the parts the platform's search modes allow. With ProximitySearch alone, the root and
// the proximity part appear, while the join toggle, invite and direct parts are hidden. Inside
// this body DirectConnect means the mode flag, not the method of that name.
void Menu::SetupMultiplayerUI(bool enabled, NetworkingSearchMode mode, bool coopEnabled,
                              bool allowSplitScreenCoopToggleForAllMobiles, bool allowCoopSwapPlayers) {
  using enum NetworkingSearchMode;
  rootNetConnectUI_Root->SetActive(enabled && HasAnyFlag(mode, PlatformInvite | ProximitySearch | DirectConnect));
  rootNetConnectUI_JoinAllowed->object()->SetActive(HasAnyFlag(mode, PlatformInvite | DirectConnect));
  rootNetConnectUI_Invite->SetActive(HasFlag(mode, PlatformInvite));
  rootNetConnectUI_Proximity->SetActive(HasFlag(mode, ProximitySearch));
  rootNetConnectUI_Direct->SetActive(HasFlag(mode, DirectConnect));
  CoopToggle->object()->SetActive(false);
  coopAllowed = coopEnabled;
  coopAllowedForAllMobiles = allowSplitScreenCoopToggleForAllMobiles;
  coopSwapPlayers = allowCoopSwapPlayers;
}

// Buttons

void Menu::PressNetworking(NetworkingButtonPress press, bool toggleInput) {
  // The toggle state is written before the press, because the press is the slot that wakes the
  // routine, and the routine then reads both. OnButtonDirectConnect stores the address first for
  // the same reason.
  showNetworkingPanel->SetArg1(toggleInput);
  showNetworkingPanel->SetArg0(press);
}

void Menu::OnInputIPField(const std::string& ip) { showNetworkingPanel->SetArg2(ip); }

void Menu::OnButtonDirectConnect() {
  OnInputIPField(rootNetConnectUI_ConnectIP->text);
  PressNetworking(NetworkingButtonPress::DirectConnect);
}

// Local co-op

void Menu::ToggleSplitScreen(bool on) {
  // Set before UpdateMenuStatus, which reads it to decide whether hosting, local play and direct
  // connection remain available.
  Managers::COOP_ENABLED = on;
  UpdateMenuStatus();
  const Ref<Player> second = Managers::Inst()->dominion->playerTwo;
  second->hasLocalAuthority = on;
  second->object()->SetActive(on);
  RouteSecondPlayer(on);
  Language::RefreshLanguage();
  CameraMarshaller::Inst()->RefreshCamTargets();
}

// Without Managers only the flag is stored, as there is no player to add or remove yet.
void Menu::HandleCoopToggle(bool newCoopState) {
  if (const auto detector = InactiveInputDetector::Inst()) detector->Suppress(CoopToggleSuppression);
  Managers::COOP_ENABLED = newCoopState;
  if (!Managers::InstExists()) return;
  UpdateMenuStatus();

  const Ref<Dominion> dominion = Managers::Inst()->dominion;
  const Ref<Player> second = dominion->playerTwo;
  if (!newCoopState) {
    // A leaving player must let go of everything first: the running payment, loose coins, the
    // passenger and the selected payable would otherwise stay tied to a player who is about to be
    // deactivated.
    second->CancelTransaction();
    second->DropFloatingCoins();
    second->DumpPassenger(false);
    if (second->selectedPayable) second->selectedPayable->Deselect(second);
  } else if (Managers::Inst()->caveHelper->InCave()) {
    // In a cave the second player is placed next to the first, who may be far from where the
    // second last stood; with player one at x = 4, player two appears at 4.1.
    second->setPosition(dominion->playerOne->position() + Vector3(CaveJoinOffset, 0.f, 0.f));
  }
  RouteSecondPlayer(newCoopState);

  second->hasLocalAuthority = newCoopState;
  second->mover->setEnabled(newCoopState);
  second->object()->SetActive(newCoopState);
  Managers::Inst()->game->P2StateChanged(newCoopState);
  Language::RefreshLanguage();
  CameraMarshaller::Inst()->RefreshCamTargets();
}

/// Gives player two input and a view, or takes both away.
void Menu::RouteSecondPlayer(bool on) {
  const Ref<Dominion> dominion = Managers::Inst()->dominion;
  Managers::Inst()->game->SendSecondaryInputTo(on ? dominion->playerTwo : nullptr);
  if (on) return CameraMarshaller::Inst()->StartSplitCameras(true);

  // Leaving co-op also turns the local toggle off and hands the menu back to player index 0, since
  // the second player may have been the active one.
  rootNetConnectUI_LocalEnabled->isOn = false;
  dominion->CheckCrownsAfterCoop();
  CameraMarshaller::Inst()->StartMergeCameras();
  SetActivePlayer(0);
}
