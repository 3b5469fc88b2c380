/*
 * Keeps one Gesture per finger and turns it into steering, paying and the other inputs.
 * InputUpdate tracks the touches, looks for a two-finger swipe, classifies the gestures that are
 * still Generic, then performs each one and drops those that have ended. OnInputSourceUpdate
 * writes the resulting values to the controller, and UpdateVisuals shows them. The owner calls
 * ResetInput before each InputUpdate, since performing a gesture never sets a button back to
 * false.
 */
#include "services/input/touch_player_handler.h"

#include "common/scene/managers.h"
#include "debug/i_debug_tools.h"
#include "engine/canvas/rect_transform.h"
#include "engine/input/input.h"
#include "flow/game.h"
#include "flow/loading/loader.h"
#include "services/input/touch_controls.h"
#include "services/input/touch_hints.h"
#include "ui/map/map_timeline_menu.h"
#include "ui/menu/menu.h"

REFLECT(TouchPlayerHandler, Component) { FIELD(touchHints); }

namespace {

/// Of the inner dead zone: paying takes a shorter drag than walking.
constexpr float VerticalSwipeShare = 0.75f;

TouchControls& Controls() { return *Managers::Inst()->touchControls; }

/// -1, 0 or 1.
float Beyond(float distance, float deadzone) { return std::abs(distance) > deadzone ? Mathf::Sign(distance) : 0.f; }

bool IsMenuOpen() { return Menu::InstExists() && Menu::Inst()->activeInHierarchy(); }

Ref<MapTimelineMenu> OpenMap() {
  const Ref<MapTimelineMenu> map = Menu::InstExists() ? Menu::Inst()->mapTimelineMenu : nullptr;
  return map && map->activeInHierarchy() ? map : nullptr;
}

}  // namespace

void TouchPlayerHandler::Init(const Rect& menuRect) {
  IngameMenuButtonRect = menuRect;
  Init();
}

void TouchPlayerHandler::Init() {
  // PlayerId must be set by now, as it decides whose controller is found.
  _controller = Input::GetPlayer(PlayerId).GetControllerWithTag(TouchControls::TouchControllerTag);
  _registeredGestures.clear();
  _horizontalGesture.reset();
  ResetInput();
}

void TouchPlayerHandler::OnLevelLoaded() {
  touchHints->SetDeadzone(Controls().deadzoneInner(), Controls().deadzoneOuter());
}

void TouchPlayerHandler::OnDisable() {
  // An inactive handler no longer writes to its controller, so a button held at this moment would
  // otherwise stay down.
  if (_controller) _controller->ReleaseAll();
}

void TouchPlayerHandler::ResetInput() {
  _horizontalInput = _verticalInput = 0.f;
  _payInput = _gallopInput = _rulerAbilityInput = _submitInput = false;
}

void TouchPlayerHandler::InputUpdate(std::span<const Touch> touches, const Rect& area) {
  for (const Touch& touch : touches) Track(touch, area);
  // Comes before Classify, which would turn each of the two fingers into a gesture of its own when
  // it lifts.
  RecogniseTwoFingerSwipe();
  for (Gesture& gesture : _registeredGestures) {
    if (gesture.type == GestureType::Generic) Classify(gesture);
  }
  // Walks a copy, because Forget erases from the list during the loop.
  for (const Gesture& gesture : std::vector(_registeredGestures)) {
    // Performed before it is forgotten, so a gesture recognised only on lifting still gives one
    // frame of input.
    Perform(gesture);
    if (!gesture.ended) continue;
    Forget(gesture.fingerId);
    const GestureType type = gesture.type;
    if (type == GestureType::Horizontal || type == GestureType::Menu || type == GestureType::Debug)
      _horizontalGesture.reset();
  }
}

void TouchPlayerHandler::Track(const Touch& touch, const Rect& area) {
  const auto gesture = std::ranges::find(_registeredGestures, touch.fingerId, &Gesture::fingerId);
  if (gesture == _registeredGestures.end()) {
    // The area is checked only on landing. A finger that later strays into the other half still
    // belongs to this player.
    const bool isInside = area == Rect{} || area.Contains(touch.position);
    if (touch.phase != TouchPhase::Began || !isInside) return;
    _registeredGestures.push_back(
        {.fingerId = touch.fingerId, .startTime = Time::time(), .startPosition = touch.position});
    return;
  }
  switch (touch.phase) {
    case TouchPhase::Began: gesture->tapCount = touch.tapCount; break;
    case TouchPhase::Moved: gesture->totalDelta = touch.position - gesture->startPosition; break;
    case TouchPhase::Stationary: break;
    case TouchPhase::Ended:
    // Only marks the gesture, since InputUpdate still has to classify and perform it.
    case TouchPhase::Canceled: gesture->ended = true; break;
  }
}

void TouchPlayerHandler::Forget(int fingerId) {
  std::erase_if(_registeredGestures, [&](const Gesture& gesture) { return gesture.fingerId == fingerId; });
  // Keeps the rule that _horizontalGesture is empty or names a registered finger, on which
  // UpdateVisuals relies.
  if (_horizontalGesture == fingerId) _horizontalGesture.reset();
}

// Returns 1 for up, -1 for down and 0 for a drag that is too short or not clearly vertical. With
// an inner zone of 50 the limit is 37.5, so a delta of (10, -40) is down, or up for a player
// across the device.
float TouchPlayerHandler::VerticalSwipe(Vector2 delta) const {
  if (std::abs(delta.x) >= std::abs(delta.y)) return 0.f;
  const float up = Controls().IsAcrossTheDevice(PlayerId) ? -delta.y : delta.y;
  return Beyond(up, VerticalSwipeShare * Controls().deadzoneInner());
}

bool TouchPlayerHandler::IsVerticalSwipeDown(Vector2 delta) const { return VerticalSwipe(delta) < 0.f; }

bool TouchPlayerHandler::IsVerticalSwipeUp(Vector2 delta) const { return VerticalSwipe(delta) > 0.f; }

// Sideways needs the inner zone but upright the outer one. With zones of 50 and 200, (60, 10) is a
// swipe and (10, 60) is not; an exact diagonal never is.
bool TouchPlayerHandler::IsSwipe(Vector2 delta) const {
  const Vector2 reach = glm::abs(delta);
  return (reach.x > reach.y && reach.x > Controls().deadzoneInner()) ||
         (reach.y > reach.x && reach.y > Controls().deadzoneOuter());
}

std::vector<int> TouchPlayerHandler::GetSwipeUpGestureIDs() const {
  std::vector<int> fingers;
  for (const Gesture& gesture : _registeredGestures) {
    if (IsVerticalSwipeUp(gesture.totalDelta)) fingers.push_back(gesture.fingerId);
  }
  return fingers;
}

void TouchPlayerHandler::RecogniseTwoFingerSwipe() {
  const std::vector<int> fingers = GetSwipeUpGestureIDs();
  // Three fingers swiping up do nothing here.
  if (fingers.size() != 2) return;
  _rulerAbilityInput = true;
  // Forgotten fingers are ignored until they land again, so the ability is pressed for one frame
  // and not for as long as they stay down.
  for (const int finger : fingers) Forget(finger);
}

// The order of the tests decides between types that both fit, and a gesture that fits none stays
// Generic and is tested again next frame.
void TouchPlayerHandler::Classify(Gesture& gesture) {
  const Vector2 delta = gesture.totalDelta;
  const bool playable = Managers::Inst()->game->InPlayableState();
  const bool isSideways = std::abs(delta.x) > std::max(std::abs(delta.y), Controls().deadzoneInner());
  // One finger steers at a time. With an inner zone of 50, (60, 20) starts steering unless another
  // finger already does.
  if (playable && isSideways && !_horizontalGesture) {
    gesture.type = GestureType::Horizontal;
    _horizontalGesture = gesture.fingerId;
  } else if (playable && IsVerticalSwipeDown(delta)) {
    // Does not wait for the finger to lift, so paying starts during the drag and lasts until it
    // ends.
    gesture.type = GestureType::Pay;
  } else if (playable && IsVerticalSwipeUp(delta) && gesture.ended) {
    // Waiting for the lift leaves time for a second finger to complete the two-finger swipe.
    gesture.type = GestureType::Abilities;
  } else if (playable && IngameMenuButtonRect.Contains(gesture.startPosition)) {
    // A finger that lands here is taken at once, as its delta is still zero and none of the drags
    // above can fit.
    gesture.type = GestureType::Menu;
  } else if (gesture.ended && IsSwipe(delta)) {
    ClassifyMapSwipe(gesture);
  } else if (gesture.ended && Time::time() - gesture.startTime < Controls().tapMaxDuration) {
    // A short touch counts as a tap even if the finger slid a little, as long as it was no swipe.
    ClassifyTap(gesture);
  }
}

void TouchPlayerHandler::ClassifyMapSwipe(Gesture& gesture) {
  const Ref<MapTimelineMenu> map = OpenMap();
  if (!map) return;
  if (std::abs(gesture.totalDelta.x) < std::abs(gesture.totalDelta.y)) {
    // The swipe has already ended, so it moves the timeline input for a single frame.
    if (map->timelineArea->ContainsScreenPoint(gesture.startPosition)) gesture.type = GestureType::Vertical;
  } else if (!_horizontalGesture && map->mapArea->ContainsScreenPoint(gesture.startPosition)) {
    gesture.type = GestureType::Horizontal;
    _horizontalGesture = gesture.fingerId;
  }
}

void TouchPlayerHandler::CleanupOldTaps() {
  // The absolute difference also drops taps stamped later than the current time.
  std::erase_if(_recentTaps,
                [](float start) { return std::abs(Time::time() - start) > secondsBeforeRecentTapExpires; });
}

void TouchPlayerHandler::ClassifyTap(Gesture& gesture) {
  CleanupOldTaps();
  // Taps are stored by landing time but expire by the time of the latest lift. Landings at 10.0,
  // 10.4 and 10.8 skip the intro if the third lifts at 10.9; at 11.1 the first would be gone.
  _recentTaps.push_back(gesture.startTime);

  const Ref<Game> game = Managers::Inst()->game;
  if (game->state() == GameState::Loading) {
    gesture.type = GestureType::RerollRuler;
  } else if (game->state() == GameState::Intro && std::ssize(_recentTaps) >= totalTapsToSkipIntro) {
    gesture.type = GestureType::AbortIntro;
  } else if (game->state() == GameState::SailingAway && IsMenuOpen() && Menu::Inst()->mapTimelineMenu &&
             Menu::Inst()->mapTimelineMenu->mapArea->ContainsScreenPoint(gesture.startPosition)) {
    gesture.type = GestureType::Submit;
  }

  // Asked in every game state and after the choices above, so a tap on something payable replaces
  // the type they set.
  switch (game->TapStarted(gesture.startPosition, Controls().tapRadius, PlayerId)) {
    case WorldTapObject::Coin: break;
    case WorldTapObject::Payable: gesture.type = GestureType::Pay; break;
    case WorldTapObject::OpenSpace: game->ShortTap(gesture.startPosition, PlayerId); break;
  }
}

void TouchPlayerHandler::Perform(const Gesture& gesture) {
  switch (gesture.type) {
    case GestureType::Horizontal:
      // Full deflection or none: with zones of 50 and 200, a delta of 120 walks right, -230
      // gallops left, and dragging back to 30 stops while the finger keeps steering.
      _horizontalInput = Beyond(gesture.totalDelta.x, Controls().deadzoneInner());
      // Adds to the flag, so a gallop set by another gesture in this pass is kept.
      _gallopInput |= std::abs(gesture.totalDelta.x) > Controls().deadzoneOuter();
      break;
    case GestureType::Vertical: _verticalInput = Beyond(gesture.totalDelta.y, Controls().deadzoneInner()); break;
    case GestureType::Pay: _payInput = true; break;
    case GestureType::Abilities: _gallopInput = true; break;
    case GestureType::Submit: _submitInput = true; break;
    case GestureType::Menu: Managers::Inst()->game->TryShowMenu(0, true); break;
    case GestureType::RerollRuler: Loader::Inst()->TryRerollPlayer(0); break;
    case GestureType::AbortIntro: Managers::Inst()->game->AbortIntro(); break;
    case GestureType::Debug:
      if (const Ref<IDebugTools> tools = IDebugTools::Inst()) tools->OpenButtonPressed();
      break;
    case GestureType::Unknown:
    case GestureType::Generic: break;
  }
}

// Dragging to their own right is a negative delta on the screen for the player across, and the
// sign turns it positive.
float TouchPlayerHandler::inputSign() const {
  return Managers::TABLET_COOP_ENABLED && Controls().IsAcrossTheDevice(PlayerId) ? -1.f : 1.f;
}

void TouchPlayerHandler::OnInputSourceUpdate() {
  if (!activeInHierarchy() || !_controller) return;
  // Zeros are written too, which is how a release reaches the controller.
  _controller->SetAxisValue(TouchControls::IDHorizontalAxis, _horizontalInput * inputSign());
  _controller->SetAxisValue(TouchControls::IDVerticalAxis, _verticalInput * inputSign());
  _controller->SetButtonValue(TouchControls::IDPayButton, _payInput);
  _controller->SetButtonValue(TouchControls::IDGallopButton, _gallopInput);
  _controller->SetButtonValue(TouchControls::IDActivateRulerAbilityButton, _rulerAbilityInput);
  _controller->SetButtonValue(TouchControls::IDSubmitButton, _submitInput);
}

void TouchPlayerHandler::UpdateVisuals() {
  if (!activeInHierarchy()) return;
  if (!_horizontalGesture) return touchHints->FadeCrosshair();
  const auto steering = std::ranges::find(_registeredGestures, *_horizontalGesture, &Gesture::fingerId);
  // Uses the same sign as the controller, because the hints of the player across are turned by 180
  // degrees.
  touchHints->SetCrosshairPosition(steering->startPosition, Mathf::RoundToInt(_horizontalInput * inputSign()),
                                   _gallopInput);
}
