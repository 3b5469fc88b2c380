/*
 * Sends the frame's touches to one recogniser for the whole screen or, when two local players
 * share it, to one for each half. Init measures the screen and the dead zones, then sets up the
 * handlers from those measures. Each OnUpdate clears the inputs of the active handlers, lets the
 * handlers in use read the touches, then refreshes the hints. OnInputSourceUpdate passes the
 * resulting inputs on when the input system asks for them.
 */
#include "services/input/touch_controls.h"

#include "common/scene/managers.h"
#include "engine/input/input.h"
#include "engine/render/window.h"
#include "net/network_big_boss.h"
#include "services/input/touch_hints.h"
#include "services/input/touch_player_handler.h"
#include "services/text/language.h"
#include "ui/menu/menu.h"

REFLECT(TouchControls, Manager) {
  FIELD(menuRegionWidth);
  FIELD(deadzoneInnerInches);
  FIELD(deadzoneOuterInches);
  FIELD(deadzoneMaxScreenPortion);
  FIELD(tapMaxDuration);
  FIELD(tapRadius);
  FIELD(maxCoinPickupDistance);
  FIELD(allowTouchControls);
}

namespace {

constexpr float AssumedDpi = 100.f;
constexpr float MinDpi = 50.f;
constexpr float MaxDpi = 700.f;
constexpr float SkyToSkyRotation = 180.f;

bool IsScreenShared() { return Managers::COOP_ENABLED && !NetworkBigBoss::IsOnline(); }

}  // namespace

void TouchControls::Init() {
  const Ref<Menu> menu = Menu::Inst();
  _coopSwapPlayers = menu->coopSwapPlayers;
  // The rectangles come first: the handler's Init below takes the top left one, and SetCoopActive
  // copies the two halves.
  MeasureScreen();
  MeasureDeadzones();

  _touchHandler = menu->singlePlayerTouchHandler;
  _touchHandler->PlayerId = 0;
  _touchHandler->Init(_menuButtonRectTopLeft);
  // This also fills both co-op handlers, which the callback subscribed next dereferences.
  SetCoopActive(Managers::TABLET_COOP_ENABLED);
  Input::OnInputSourceUpdate().Subscribe(this, &TouchControls::OnInputSourceUpdate);

  _initialized = true;
  touchEnabled = allowTouchControls && Input::touchSupported();
  if (touchEnabled) Language::SetTouch();
}

void TouchControls::MeasureScreen() {
  const float width = Screen::width();
  const float height = Screen::height();
  const float half = std::floor(height / 2.f);
  _touchInputTopRect = {0.f, height / 2.f, width, half};
  _touchInputBottomRect = {0.f, 0.f, width, half};

  const float side = menuRegionWidth * width;
  // The squares touch the middle line or the top edge. On a 1000 x 800 screen with a width of 0.1
  // they start at (0, 300), (900, 400) and (0, 700), each 100 pixels wide.
  _menuButtonRectMidLeft = {0.f, half - side, side, side};
  _menuButtonRectMidRight = {width - side, half, side, side};
  _menuButtonRectTopLeft = {0.f, height - side, side, side};
}

void TouchControls::MeasureDeadzones() {
  // A reported 0 means that the density is unknown.
  const float dpi = Mathf::Clamp(Input::dpi() == 0.f ? AssumedDpi : Input::dpi(), MinDpi, MaxDpi);
  // Shrinks both zones by one factor, so their ratio holds. At 400 DPI and 1000 pixels of width,
  // the outer zone would be 320 pixels but may be 200, so the cap is 0.625 and the zones become 50
  // and 200.
  const float cap = std::min(deadzoneMaxScreenPortion * Screen::width() / (deadzoneOuterInches * dpi), 1.f);
  _deadzoneInner = deadzoneInnerInches * dpi * cap;
  _deadzoneOuter = deadzoneOuterInches * dpi * cap;
  Log::Info("TOUCH {4}. {0} DPI. Deadzone {1}-{5} pixels (capped {6:0.0}). Res {2}x{3}", Input::dpi(), _deadzoneInner,
            Screen::width(), Screen::height(), "", _deadzoneOuter, cap);
}

void TouchControls::OnLevelLoaded() {
  for (const Ref<TouchPlayerHandler>& handler : handlers()) handler->OnLevelLoaded();
}

std::vector<Ref<TouchPlayerHandler>> TouchControls::handlers() const {
  return {_touchHandler, _touchHandlerPlayer1, _touchHandlerPlayer2};
}

// The top half belongs to player 0, or to player 1 after a swap.
bool TouchControls::IsAcrossTheDevice(int playerId) const {
  return Managers::IS_COOP_SKY_2_SKY && playerId == (_coopSwapPlayers ? 1 : 0);
}

void TouchControls::SetCoopActive(bool active) {
  UpdateCoopTouchHandlers();
  _touchHandler->object()->SetActive(!active);
  _touchHandlerPlayer1->object()->SetActive(active);
  _touchHandlerPlayer2->object()->SetActive(active);
}

void TouchControls::UpdateCoopTouchHandlers() {
  const Ref<Menu> menu = Menu::Inst();
  _touchHandlerPlayer1 = menu->coopTopTouchHandler;
  _touchHandlerPlayer2 = menu->coopBottomTouchHandler;
  _coopRectPlayer1 = _touchInputTopRect;
  _coopRectPlayer2 = _touchInputBottomRect;
  if (_coopSwapPlayers) {
    // Handler and rectangle swap together, so each handler stays on its half of the screen and
    // only its player changes.
    std::swap(_touchHandlerPlayer1, _touchHandlerPlayer2);
    std::swap(_coopRectPlayer1, _coopRectPlayer2);
  }
  _touchHandlerPlayer1->PlayerId = 0;
  _touchHandlerPlayer2->PlayerId = 1;
  // Needs PlayerId, by which it finds the controller. It also forgets fingers already down, which
  // count again only after a new landing.
  _touchHandlerPlayer1->Init();
  _touchHandlerPlayer2->Init();
  if (!IsScreenShared()) return;

  for (const Ref<TouchPlayerHandler>& handler : {_touchHandlerPlayer1, _touchHandlerPlayer2}) {
    handler->touchHints->setLocalRotation(IsAcrossTheDevice(handler->PlayerId) ? SkyToSkyRotation : 0.f);
  }
  const Rect& topMenuRect = Managers::IS_COOP_SKY_2_SKY ? _menuButtonRectMidRight : _menuButtonRectTopLeft;
  // Each choice is the top left corner of a half as its player sees it: just below the middle for
  // the bottom half, and just above it at the right edge for someone looking from the far side.
  _touchHandlerPlayer2->IngameMenuButtonRect = _coopSwapPlayers ? topMenuRect : _menuButtonRectMidLeft;
}

void TouchControls::ReleaseInput() {
  for (const Ref<TouchPlayerHandler>& handler : handlers()) {
    if (handler->activeInHierarchy()) handler->ResetInput();
  }
}

void TouchControls::SetTouchHintsVisible(bool visible) {
  for (const Ref<TouchPlayerHandler>& handler : handlers()) handler->touchHints->SetVisible(visible);
}

void TouchControls::OnUpdate() {
  if (!_initialized || !touchEnabled) return;
  if (_coopSwapPlayers != Menu::Inst()->coopSwapPlayers) {
    _coopSwapPlayers = !_coopSwapPlayers;
    UpdateCoopTouchHandlers();
  }

  // Inputs are rebuilt from the live gestures every frame. Without this a button would stay
  // pressed after its finger had lifted.
  ReleaseInput();
  if (IsScreenShared()) {
    _touchHandlerPlayer1->InputUpdate(Input::touches(), _coopRectPlayer1);
    _touchHandlerPlayer2->InputUpdate(Input::touches(), _coopRectPlayer2);
  } else {
    _touchHandler->InputUpdate(Input::touches(), {});
  }
  // Runs after InputUpdate, whose steering and gallop values the hints show.
  for (const Ref<TouchPlayerHandler>& handler : handlers()) handler->UpdateVisuals();
}

void TouchControls::OnInputSourceUpdate() {
  for (const Ref<TouchPlayerHandler>& handler : handlers()) handler->OnInputSourceUpdate();
}
