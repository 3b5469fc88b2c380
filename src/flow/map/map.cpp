/*
 * Runs a chart of lands as one routine that opens, takes presses until the menu depth falls, and
 * closes. Open hands out that routine, Open_ lays out the lands and then loops, and the button
 * handlers reach the loop by writing the press into the routine's arguments. Closing goes through
 * the menu: action and back ask it to hide one level, and the drop in the shared depth is what
 * ends the loop.
 */
#include "flow/map/map.h"

#include "common/scene/managers.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "flow/game.h"
#include "flow/map/map_parts.h"
#include "flow/progress_helper.h"
#include "routine/routine.h"
#include "services/audio/audio_emitter.h"
#include "ui/menu/menu.h"

REFLECT(Map, Component) {
  FIELD(cycleOrder);
  FIELD(backButton);
  FIELD(nextLandButton);
  FIELD(previousLandButton);
  FIELD(actionButton);
  FIELD(showSound);
  FIELD(hideSound);
  FIELD(landUnveilSound);
  FIELD(selectLandSound);
  METHOD(OnButtonMapLandOne);
  METHOD(OnButtonMapLandTwo);
  METHOD(OnButtonMapLandThree);
  METHOD(OnButtonMapLandFour);
  METHOD(OnButtonMapLandFive);
  METHOD(OnButtonNextLand);
  METHOD(OnButtonPreviousLand);
  METHOD(OnButtonAction);
  METHOD(OnButtonBack);
}

namespace {

// Counted from 0 among the parameters of Open_, this is buttonPress; it has to agree with the
// SetArg3 in Press.
constexpr int pressArgument = 3;
constexpr float closeSeconds = 1.f / 3.f;
constexpr float secondsPerFigurine = 0.01f;

}  // namespace

void Map::OnCreate() {
  _unlocks = GetComponentsInChildren<MapUnlock>(true);
  std::ranges::stable_sort(_unlocks, {}, [](Ref<MapUnlock> unlock) { return glm::length(unlock->localPosition()); });
  for (const Ref<MapLand>& land : GetComponentsInChildren<MapLand>()) _lands[land->land] = land;
}

const Map::OpenRoutine& Map::Open() {
  if (!_open) _open = Skein::Create<&Map::Open_>(this);
  return _open;
}

ROUTINE(Map::Open_).Slots("mode", "unlockedLand", "targetDepth", "buttonPress");
Routine::Steps Map::Open_(Mode mode, std::optional<int> unlockedLand, SkeinValueRef<int> targetDepth,
                          ButtonPress& buttonPress, Routine::Return<std::optional<int>>& result) {
  this->mode = mode;
  object()->SetActive(true);
  SetInteractable(true);
  showSound->Play();
  for (const Ref<MapUnlock>& unlock : _unlocks) unlock->Hide();
  GetComponent<Animator>()->SetTrigger("Open");
  ShowLands(mode, unlockedLand);
  result = std::optional<int>();
  // The map claims the next menu level: from a depth of 1 it raises the value to 2, and it stays
  // open until the value is back below 2.
  const int depth = targetDepth->value() + 1;
  targetDepth->setValue(depth);

  if (unlockedLand && _lands.contains(*unlockedLand)) {
    co_yield Wait::For().Seconds(1.f);
    landUnveilSound->Play();
    _lands.at(*unlockedLand)->Reveal();
  }

  // A closing menu outranks a press that came with it.
  for (int selectedLand = 0; targetDepth->value() >= depth;) {
    co_yield Wait::Until().ArgChange(pressArgument) | Wait::Until().Smaller(*targetDepth, depth);
    if (targetDepth->value() < depth) break;

    switch (buttonPress) {
      case ButtonPress::NextLand:
      case ButtonPress::PrevLand:
        // The step is turned into a press on the land it arrives at, so the cases below select it
        // like a direct press. With no other land selectable, that is the current one again.
        buttonPress =
            static_cast<ButtonPress>(NextSelectable(selectedLand, buttonPress == ButtonPress::NextLand ? 1 : -1));
        [[fallthrough]];
      case ButtonPress::Land1:
      case ButtonPress::Land2:
      case ButtonPress::Land3:
      case ButtonPress::Land4:
      case ButtonPress::Land5:
        if (TrySelectLand(ToBits(buttonPress), selectedLand)) selectLandSound->Play();
        break;
      case ButtonPress::Action:
        result = std::optional(selectedLand);
        Menu::Inst()->HideOne();
        break;
      case ButtonPress::Back: Menu::Inst()->HideOne(); break;
      default: break;
    }
  }
  co_yield Close();
}

Routine::Steps Map::Close() {
  SetInteractable(false);
  GetComponent<Animator>()->SetTrigger("Close");
  hideSound->Play();
  for (size_t index = _unlocks.size(); index-- > 0;) {
    _unlocks[index]->FadeOut();
    co_yield Wait::For().RealSeconds(secondsPerFigurine);
  }
  // The figurines' waits count towards the third of a second: ten of them take 0.1 s, which leaves
  // about 0.23 s before the object is switched off.
  co_yield Wait::For().RealSeconds(closeSeconds - secondsPerFigurine * static_cast<float>(_unlocks.size()));
  object()->SetActive(false);
}

void Map::SetInteractable(bool interactable) {
  CanvasGroup& group = *GetComponent<CanvasGroup>();
  group.blocksRaycasts = group.interactable = interactable;
}

void Map::ShowLands(Mode mode, std::optional<int> unlockedLand) {
  const ProgressHelper& progress = *Managers::Inst()->progressHelper;
  const int current = Manager::HasAuth() ? Managers::Inst()->game->currentLand : progress.CurrentLand();
  for (const auto& [index, land] : _lands) {
    const bool isReached = index <= progress.FurthestLand();
    if (index == current) land->SetCurrent();
    // Reset switches the clouds back on, so SetUnlocked has to come after it to take them off the
    // reached lands. A land that has just been unlocked keeps its clouds for Open_ to reveal.
    land->Reset();
    land->SetUnlocked(isReached && index != unlockedLand);
    if (isReached) land->SetPortalDestroyed(progress.IsLandSecured(index));
    land->setSelectable(isReached && !(mode == Mode::Continue && index == current));
  }
}

int Map::NextSelectable(int from, int direction) const {
  const auto count = std::ssize(cycleOrder);
  const auto start = std::ranges::find(cycleOrder, from) - cycleOrder.begin();
  for (int steps = 1; steps < count; ++steps) {
    // Adding count keeps the left side of % from going negative: with five entries, one step back
    // from position 0 gives (0 + 5 - 1) % 5 = 4.
    const int land = cycleOrder[(start + count + direction * steps) % count];
    if (_lands.at(land)->selectable()) return land;
  }
  return from;
}

bool Map::TrySelectLand(int land, int& selectedLand) {
  Log::Info("Trying to select land: {0}", land);
  if (!_lands.contains(land) || !_lands.at(land)->selectable()) return false;
  // The old land is cleared before the new one is marked, so choosing the selected land again
  // leaves it marked.
  _lands.at(std::exchange(selectedLand, land))->SetSelected(false);
  _lands.at(land)->SetSelected(true);
  return true;
}

void Map::Press(ButtonPress press) { Open()->SetArg3(press); }
