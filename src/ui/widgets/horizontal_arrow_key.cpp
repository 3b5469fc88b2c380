#include "ui/widgets/horizontal_arrow_key.h"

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

void ArrowKey::OnCreate() {
  _button = GetComponent<Button>();
  _animator = GetComponent<Animator>();
}

void ArrowKey::OnPointerExit() {
  if (other->_selected) ShowLook("Highlighted");
}

bool ArrowKey::isPushed() const {
  return Menu::Inst()->GetActiveButtonDown(InputActionIds::Horizontal, direction == Direction::Left);
}

void ArrowKey::ShowLook(std::string_view look) {
  if (!_animator) return;
  _animator->ResetAllTriggers();
  _animator->SetTrigger(look);
}

std::string_view ArrowKey::restingLook() const { return _button->interactable ? "Normal" : "Disabled"; }

void HorizontalArrowKey::OnUpdate() {
  if (isPairSelected() && isPushed() && _button->IsInteractable()) StartTask(Press());
}

void HorizontalArrowKey::OnSelect() {
  _selected = true;
  ShowPartnerLook("Highlighted");
}

void HorizontalArrowKey::OnDeselect() {
  _selected = false;
  StopAllTasks();
  RestPartner();
}

Task HorizontalArrowKey::Press() {
  _button->Click();
  ShowLook("Pressed");
  co_yield Task::RealSeconds(PressSeconds);
  ShowLook(isPairSelected() ? "Highlighted" : restingLook());
}

void HorizontalArrowKeyMap::OnCreate() {
  ArrowKey::OnCreate();
  _map = GetComponentInParent<Map>();
}

void HorizontalArrowKeyMap::OnUpdate() {
  const Ref<Menu> menu = Menu::Inst();
  const Navigation& links = _button->navigation;
  if (isPushed()) {
    StartTask(Press());
  } else if (menu->GetActiveButtonDown(InputActionIds::Vertical, true)) {
    if (links.selectOnDown) links.selectOnDown->Select();
  } else if (menu->GetActiveButtonDown(InputActionIds::Vertical, false)) {
    if (links.selectOnUp) links.selectOnUp->Select();
  } else if (menu->GetActiveButtonDown(InputActionIds::Submit, false)) {
    _map->OnButtonAction();
  }
}

void HorizontalArrowKeyMap::OnSelect() {
  _selected = true;
  ShowPartnerLook("Normal");
}

void HorizontalArrowKeyMap::OnDeselect() {
  _selected = false;
  RestPartner();
}

Task HorizontalArrowKeyMap::Press() {
  _button->Click();
  _button->Select();
  ShowLook("Pressed");
  co_yield Task::RealSeconds(PressSeconds);
  ShowLook("Normal");
}
