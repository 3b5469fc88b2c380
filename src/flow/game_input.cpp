/*
 * Feeds each player's input every frame to whatever holds that player's slot,
 * `_currentControllable` or `_secondaryControllable`, and turns pause presses and taps into
 * requests. The slots change hands through `HandOver`, which releases the old holder first. A menu
 * request is not carried out here: `TryShowMenu` leaves it on `run` as a signal with its
 * arguments. Taps take two paths: `TapStarted` finds what lies under the finger, while `ShortTap`
 * acts on the holder of the slot or on the current state.
 */
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "economy/payable.h"
#include "economy/teleporters/teleporter_exit.h"
#include "engine/input/input.h"
#include "engine/os/device.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/window.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "platform/engagement.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "presentation/camera/screen_manager.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "services/input/input_action_ids.h"
#include "services/input/touch_controls.h"
#include "services/text/language.h"
#include "ui/menu/credits.h"
#include "ui/menu/menu.h"
#include "units/droppables/coin.h"

namespace {

// Measured in world space from the payable's coin position. A tap at exactly this distance already
// counts as open space.
constexpr float payableTapRadius = 1.5f;

// `holder` is the slot itself, taken by reference. A null `next` empties it, and an empty slot has
// nobody to release.
void HandOver(Ref<IControllable>& holder, Ref<IControllable> next) {
  if (holder) holder->ReleaseInput();
  holder = next;
}

// Reach is measured along x alone. The policy is opened up before the attempt, and a coin that is
// too far away or not picked up bounces instead.
void TapCoin(Ref<Coin> coin, Player& player) {
  if (std::abs(player.x() - coin->x()) < Managers::Inst()->touchControls->maxCoinPickupDistance) {
    coin->setPickUpPolicy(PickUpPolicy::Anybody);
    if (player.TryPickupCoin(coin->object())) return;
  }
  coin->Bounce();
}

}  // namespace

void Game::OnUpdate() {
  // Clearing the request first makes it raise the flag only once; the rest of the frame is then
  // skipped.
  if (listenForBoot && HasAuth()) {
    listenForBoot = false;
    Raise(RunFlag::Disconnected);
    HideMenu();
    return;
  }

  InputPlayer& first = Input::GetPlayer(0);
  InputPlayer& second = Input::GetPlayer(1);
  Language::CheckLastControllerInput(first);
  if (state() == State::Playing || state() == State::NetworkClientPlaying) {
    CameraMarshaller::Inst()->TabletCoopUpdateCameraOrientation();
    if (_currentControllable) _currentControllable->ReceiveInput(first);
    if (_secondaryControllable) _secondaryControllable->ReceiveInput(second);
  }
  // Asked in every state, because Start also cuts the credits short in `GreedDefeat`, where no
  // input is forwarded above.
  CheckForPause(first, 0);
  if (Managers::COOP_ENABLED) CheckForPause(second, 1);
  if (!Engagement::Inst()->UserIndexUpToDate()) HideMenu();
}

void Game::SendInputTo(Ref<IControllable> controllable) { HandOver(_currentControllable, controllable); }

void Game::SendSecondaryInputTo(Ref<IControllable> controllable) { HandOver(_secondaryControllable, controllable); }

void Game::ResetInput() {
  const Ref<Player> one = Managers::Inst()->dominion->playerOne;
  const Ref<Player> two = Managers::Inst()->dominion->playerTwo;
  if (one->hasLocalAuthority) SendInputTo(one);
  // A second player who is the only local one takes the first slot, and so is driven by input
  // player 0 in `OnUpdate`. Both players must exist here.
  if (two->hasLocalAuthority) HandOver(one->hasLocalAuthority ? _secondaryControllable : _currentControllable, two);
}

void Game::ReleasePlayers() {
  SendInputTo(nullptr);
  SendSecondaryInputTo(nullptr);
}

// The first slot goes to player 0 without a test of authority. The second is left as it was unless
// its player exists and is local.
void Game::ReturnInputToMonarchs() {
  SendInputTo(Managers::Inst()->dominion->GetPlayer(0));
  const Ref<Player> two = Managers::Inst()->dominion->GetPlayer(1);
  if (two && two->hasLocalAuthority) SendSecondaryInputTo(two);
}

// All joysticks are taken from all players before any is assigned again, so that the automatic
// assignment starts from a clean slate. The leaving one is recognised by its address.
void Game::RedistributeControllers(Controller& leaving) {
  for (Controller* joystick : Input::joysticks()) {
    for (int player = 0; player < Input::PlayerCount; ++player) Input::GetPlayer(player).RemoveController(*joystick);
  }
  for (Controller* joystick : Input::joysticks()) {
    if (joystick != &leaving) Input::AutoAssign(*joystick);
  }
}

void Game::CheckForPause(InputPlayer& input, int playerId) {
  if (!input.GetButtonDown(InputActionIds::Start) || state() == State::Menu) return;
  if (state() == State::GreedDefeat) return Credits::Inst()->Abort();
  TryShowMenu(playerId, true);
  if (Input::GetKeyDown(KeyCode::Escape)) Menu::Inst()->ShowConfirmQuitPopup();
}

void Game::TryShowMenu(int playerId, bool interactable) {
  // A flag waiting in `arg2` means that the run is already due to change, so the menu must not get
  // in between. A client's ending is exempt.
  const bool endingIsPending = run->arg2() != RunFlag::None && state() != State::NetworkClientEnding;
  if (state() == State::Loading || endingIsPending || !Menu::Inst()->CanOpen()) return;
  // Stored before the signal, so that the step which the signal causes finds its arguments.
  run->SetArg1({playerId, interactable});
  run->SetArg0(RunSignal::ShowMenu);

  if (!Managers::InstExists()) return;
  const Managers& managers = *Managers::Inst();
  // The players let go of their input but keep their slots, so `OnUpdate` can feed them again once
  // the state is back to playing.
  for (const Ref<Player>& player : {managers.dominion->playerOne, managers.dominion->playerTwo}) {
    if (player) player->ReleaseInput();
  }
  managers.touchControls->ReleaseInput();
  managers.touchControls->SetTouchHintsVisible(false);
}

void Game::ShowMenuIfInGame() {
  if (Managers::InstExists() && Managers::Inst()->game) Managers::Inst()->game->TryShowMenu(0, true);
}

// Coins are tested before the payable, so a coin lying over a payable's slot wins.
// `NetworkClientPlaying` also answers `OpenSpace`.
Game::WorldTapObject Game::TapStarted(Vector2 position, float radius, int playerId) {
  if (state() != State::Playing) return WorldTapObject::OpenSpace;
  const Managers& managers = *Managers::Inst();
  Player& player = playerId == 1 ? *managers.dominion->playerTwo : *managers.dominion->playerOne;
  if (Managers::TABLET_COOP_ENABLED) {
    const bool topPlayer = playerId == (Menu::Inst()->coopSwapPlayers ? 1 : 0);
    // With a screen height of 1000 and zoom 2, a lower player's tap at y 300 moves by 0.275 * 1000
    // to 575.
    position.y += GetOffset(managers.screen->Zoom(), true, topPlayer) * static_cast<float>(Screen::height());
  }
  const Vector2 point = (playerId == 1 ? _secondCamera : _mainCamera)->camera()->ScreenToWorldPoint(position);

  const Ref<Collider> touched = Physics::OverlapCircle(point, radius, LayerMask::Of(Layers::Coins));
  if (const Ref<Coin> coin = touched ? touched->GetComponent<Coin>() : nullptr) {
    TapCoin(coin, player);
    return WorldTapObject::Coin;
  }
  const Ref<Payable> payable = player.selectedPayable;
  if (!payable) return WorldTapObject::OpenSpace;
  const Vector2 slot = payable->TransformPoint({payable->GetCoinPosition(), 0.f});
  return glm::distance(point, slot) < payableTapRadius ? WorldTapObject::Payable : WorldTapObject::OpenSpace;
}

// A share of the screen height. Outside sky to sky, the two horizontal values lie half a screen
// apart: 0.275 and -0.225 at zoom 2, 0.2 and -0.3 otherwise. Sky to sky mirrors the lower value
// instead.
float Game::GetOffset(int zoom, bool horizontal, bool topPlayer) {
  if (!horizontal) return topPlayer ? 0.25f : -0.25f;
  const float lower = zoom == 2 ? 0.275f : 0.2f;
  if (!topPlayer) return lower;
  if (Managers::TABLET_COOP_ENABLED && Managers::IS_COOP_SKY_2_SKY) return -lower;
  return zoom == 2 ? -0.225f : -0.3f;
}

void Game::ShortTap(Vector2, int playerId) {
  switch (state()) {
    case State::Playing: {
      const Ref<IControllable> controlled = playerId == 0 ? _currentControllable : _secondaryControllable;
      // The type of the holder decides what a tap does; a holder of neither type ignores it.
      if (const auto monarch = controlled.As<Player>()) monarch->TryDropCoin();
      if (const auto exit = controlled.As<TeleporterExit>()) exit->DoTeleport();
      break;
    }
    case State::Menu:
    case State::GreedDefeat: Credits::Inst()->Abort(); break;
    case State::Loss:
    case State::SailingAway: run->SetArg0(RunSignal::AdvanceEnding); break;
    default: break;
  }
}
