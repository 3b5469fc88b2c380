/*
 * Shared plumbing for the parts of the overlay: it picks the local monarch, rewrites button labels
 * and fills panels with copied buttons. A part names a button by its click binding; the label is
 * searched for among the child buttons and then kept in that part's own cache. Panels are filled
 * by sorting name and action pairs, then copying one prototype for each.
 */
#include "debug/debug_component.h"

#include "common/scene/managers.h"
#include "debug/debug_tools.h"
#include "engine/canvas/button.h"
#include "engine/canvas/text.h"
#include "engine/core/utf8.h"
#include "flow/game.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"

Ref<DebugTools> DebugComponent::overlay() const { return GetComponent<DebugTools>(); }

Ref<Player> DebugComponent::LocalMonarch() {
  const Ref<Dominion> dominion = Managers::Inst()->dominion;
  return NetworkBigBoss::HasWorldAuth() ? dominion->playerOne : dominion->playerTwo;
}

bool DebugComponent::IsPlaying() {
  return Managers::InstExists() && Managers::Inst()->game && Managers::Inst()->game->state() == GameState::Playing;
}

// The reference points into the cache, so assigning the found label also stores it. The binding
// must belong to a button with a label.
Text& DebugComponent::LabelOf(const std::string& binding) {
  Ref<Text>& label = buttonTextCache[binding];
  if (label) return *label;
  for (const Ref<Button>& button : GetComponentsInChildren<Button>(true)) {
    if (button->clickMethod == binding) label = button->GetComponent<Text>();
  }
  return *label;
}

// Index 1 is the character between the brackets, so "[_] Pause" becomes "[X] Pause".
void DebugComponent::SetMark(const std::string& binding, char mark) { LabelOf(binding).text.at(1) = mark; }

Ref<Button> DebugComponent::AddButton(Ref<Button> prototype, const std::string& label, std::function<void()> onClick) {
  const Ref<Button> button = Instantiate(prototype, {.parent = prototype->parent(), .active = true});
  button->setName(label);
  button->GetComponent<Text>()->text = label;
  button->onClick.Subscribe(this, std::move(onClick));
  return button;
}

std::vector<Ref<Button>> DebugComponent::AddSortedButtons(
    Ref<Button> prototype, std::vector<std::pair<std::string, std::function<void()>>> entries) {
  // Comparing in upper case keeps "archer" beside "Archer"; equal names stay in the order given.
  std::ranges::stable_sort(entries, {}, [](const auto& entry) { return Utf8::ToUpper(entry.first); });
  std::vector<Ref<Button>> buttons;
  for (auto& [name, onClick] : entries) {
    buttons.push_back(AddButton(prototype, Utf8::ToUpper(name), std::move(onClick)));
    // Replaces the upper-case object name that AddButton gave, while the label stays in upper
    // case.
    buttons.back()->setName(name + " Button");
  }
  prototype->object()->SetActive(false);
  return buttons;
}
