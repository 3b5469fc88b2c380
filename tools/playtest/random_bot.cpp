#include "playtest/random_bot.h"

#include "engine/canvas/event_system.h"
#include "playtest/game_driver.h"
#include "ui/menu/menu.h"

namespace {

enum class WayOut { None, Button, Question };

// The menu's button that saves and quits, and the panel that asks whether to.
WayOut SelectedWayOut() {
  const Ref<EventSystem> events = EventSystem::current();
  for (Ref<SceneObject> object = events ? events->currentSelected() : nullptr; object; object = object->parent()) {
    if (object->name() == "SaveAndQuit") return WayOut::Button;
    if (object->name() == "ConfirmQuit") return WayOut::Question;
  }
  return WayOut::None;
}

}  // namespace

void RandomBot::Act(GameDriver& game) {
  if (game.state() == GameState::Loading) return game.PressOnTowardsPlay();
  constexpr KeyCode riding[] = {KeyCode::A, KeyCode::D, KeyCode::S, KeyCode::LeftShift,
                                KeyCode::J, KeyCode::L, KeyCode::K};
  constexpr KeyCode others[] = {KeyCode::W,          KeyCode::I,      KeyCode::DownArrow, KeyCode::LeftArrow,
                                KeyCode::RightArrow, KeyCode::Return, KeyCode::Escape,    KeyCode::Backspace,
                                KeyCode::Q,          KeyCode::E,      KeyCode::UpArrow};
  if (game.isPlaying()) {
    // Riding and paying are what gets somewhere, so those keys stay down for longer.
    for (const KeyCode key : riding) {
      if (OneIn(90)) game.Hold(key, OneIn(2));
    }
    for (const KeyCode key : others) {
      if (OneIn(900)) game.Tap(key);
    }
    return;
  }
  // The intro, an ending or a notice: on as a person would go.
  if (!Menu::InstExists() || !Menu::IsMenuShown()) return game.PressOnTowardsPlay();
  // In the menu many keys move or submit: one key at a time, and none that could submit on the way out.
  game.ReleaseKeys();
  if (const WayOut way = SelectedWayOut(); way != WayOut::None) {
    return game.Tap(way == WayOut::Question ? KeyCode::Escape : OneIn(2) ? KeyCode::DownArrow : KeyCode::UpArrow);
  }
  if (!OneIn(20)) return;
  const size_t choice = _dice() % (std::size(riding) + std::size(others));
  game.Tap(choice < std::size(riding) ? riding[choice] : others[choice - std::size(riding)]);
}
