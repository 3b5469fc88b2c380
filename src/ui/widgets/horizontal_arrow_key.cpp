/*
 * Turns the menu's sideways input into clicks on a pair of arrow buttons and keeps the looks of
 * both in step. Each arrow watches its own direction and reaches its partner through `other`,
 * which both use without a check, so the two must be linked. A press clicks the button first, then
 * shows the pressed look for a tenth of a second. Selection events set `_selected`, which the row
 * arrows consult before they answer.
 */
#include "ui/widgets/horizontal_arrow_key.h"

#include "common/units/require.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "flow/map/map.h"
#include "services/input/input_action_ids.h"
#include "ui/menu/menu.h"

ENUM_NAMES(ArrowKey::Direction, Left, Right);

REFLECT(ArrowKey, CanvasEventHandler) {
  FIELD(direction);
  FIELD(other);
}

REFLECT(HorizontalArrowKey, ArrowKey) {}

REFLECT(HorizontalArrowKeyMap, ArrowKey) {}

const int ArrowKey::APNormal = Animator::StringToHash("Normal");
const int ArrowKey::APDisabled = Animator::StringToHash("Disabled");
const int ArrowKey::APHighlighted = Animator::StringToHash("Highlighted");
const int ArrowKey::APPressed = Animator::StringToHash("Pressed");

void ArrowKey::OnCreate() {
  _button = Require::Component<Button>(object());
  _menu = Scenes::FindComponent<Menu>();
  _animator = GetComponent<Animator>();
}

void ArrowKey::OnPointerExit() {
  // With the partner selected, this arrow stays lit after the pointer leaves; a waiting Normal
  // trigger would put it out again.
  if (other->_selected && _animator) ShowLook(APHighlighted, {APNormal});
}

bool ArrowKey::isPushed() const {
  // True asks for the negative side of the axis: left here, down in the map's vertical moves.
  return _menu->GetActiveButtonDown(InputActionIds::Horizontal, direction == Direction::Left);
}

void ArrowKey::ShowLook(int look, std::initializer_list<int> resets) {
  if (!_animator) return;
  for (const int reset : resets) _animator->ResetTrigger(reset);
  _animator->SetTrigger(look);
}

int ArrowKey::restingLook() const { return _button->interactable ? APNormal : APDisabled; }

void HorizontalArrowKey::OnUpdate() {
  if (isPairSelected() && isPushed()) StartTask(Press());
}

void HorizontalArrowKey::OnSelect() {
  _selected = true;
  if (_animator) ShowPartnerLook(APHighlighted, {APNormal});
}

void HorizontalArrowKey::OnDeselect() {
  _selected = false;
  // Cuts off a press still waiting, which would otherwise set a look after this one.
  StopAllTasks();
  if (_animator) ShowPartnerLook(partnerRestingLook(), {APNormal, APPressed, APHighlighted});
}

Task HorizontalArrowKey::Press() {
  _button->Click();
  // The click comes before this test, so an arrow without an animator still works.
  if (!_animator) co_return;
  ShowLook(APPressed, {APNormal, APHighlighted});
  co_yield Task::RealSeconds(PressSeconds);
  // Chosen after the wait: deselecting the partner stops the partner's tasks, not this one, so the
  // pair may have lost the selection meanwhile.
  ShowLook(isPairSelected() ? APHighlighted : restingLook());
}

void HorizontalArrowKeyMap::OnCreate() {
  _map = GetComponentInParent<Map>();
  _button = Require::Component<Button>(object());
  _menu = Scenes::FindComponent<Menu>();
  _animator = Require::Component<Animator>(object());
}

void HorizontalArrowKeyMap::OnUpdate() {
  const Navigation& links = _button->navigation;
  // One branch runs per update, and a sideways push goes before vertical moves and Submit.
  if (isPushed()) {
    StartTask(Press());
  } else if (_menu->GetActiveButtonDown(InputActionIds::Vertical, true)) {
    if (links.selectOnDown) links.selectOnDown->Select();
  } else if (_menu->GetActiveButtonDown(InputActionIds::Vertical, false)) {
    if (links.selectOnUp) links.selectOnUp->Select();
  } else if (_menu->GetActiveButtonDown(InputActionIds::Submit, false)) {
    _map->OnButtonAction();
  }
}

void HorizontalArrowKeyMap::OnSelect() {
  _selected = true;
  ShowPartnerLook(APNormal, {APHighlighted});
}

void HorizontalArrowKeyMap::OnDeselect() {
  _selected = false;
  ShowPartnerLook(partnerRestingLook());
}

Task HorizontalArrowKeyMap::Press() {
  _button->Click();
  _button->Select();
  ShowLook(APPressed, {APNormal, APHighlighted});
  co_yield Task::RealSeconds(PressSeconds);
  ShowLook(APNormal, {APPressed});
}
