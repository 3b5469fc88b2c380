/*
 * Watches the pads while the field is selected and moves the selection on when a player asks to
 * leave. OnSelect starts the watch and OnDeselect stops it.
 */
#include "ui/widgets/extended_input_field.h"

#include "engine/input/input.h"
#include "services/input/input_action_ids.h"
#include "services/text/language.h"

REFLECT(ExtendedInputField, InputField) {}

namespace {

constexpr float StickThreshold = 0.1f;

}  // namespace

void ExtendedInputField::OnSelect() {
  InputField::OnSelect();
  // Keeps a repeated selection from leaving two watches running.
  StopTask(updateRoutine);
  updateRoutine = StartTask(WatchForExit());
}

void ExtendedInputField::OnDeselect() {
  InputField::OnDeselect();
  StopTask(updateRoutine);
}

Task ExtendedInputField::WatchForExit() {
  // Set before the wait below, as ExitChosenBy reads it.
  selectedOnEndInput = FindSelectable(MoveDirection::Right);
  // The push that brought the selection here must not carry it on.
  co_yield Task::Until([this] { return !ExitChosenBy(0) && !ExitChosenBy(1); });
  while (isSelected()) {
    co_yield Task::NextFrame();
    // On a keyboard the same input may belong to the typing.
    if (Language::controlScheme() == ControlScheme::Keyboard) continue;
    const Ref<Selectable> exit = ExitChosenBy(0) ? ExitChosenBy(0) : ExitChosenBy(1);
    if (exit) exit->Select();
  }
}

Ref<Selectable> ExtendedInputField::ExitChosenBy(int playerId) const {
  const InputPlayer& player = Input::GetPlayer(playerId);
  const bool endsInput = player.GetButtonDown(InputActionIds::Submit) || player.GetButtonDown(InputActionIds::Cancel);
  if (endsInput && selectedOnEndInput) return selectedOnEndInput;

  const Vector2 stick(player.GetAxis(InputActionIds::Horizontal), player.GetAxis(InputActionIds::Vertical));
  // Sideways wins when both axes pass the threshold: (0.2, 0.9) leads right, not up.
  if (std::abs(stick.x) > StickThreshold)
    return FindSelectable(stick.x > 0.f ? MoveDirection::Right : MoveDirection::Left);
  if (std::abs(stick.y) > StickThreshold)
    return FindSelectable(stick.y > 0.f ? MoveDirection::Up : MoveDirection::Down);
  return nullptr;
}
