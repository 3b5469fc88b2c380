/*
 * Shows one panel at a time by fading its canvas group, and remembers it so that HidePanel needs
 * no argument. Showing and hiding share the FadePanel routine, which tells them apart by the
 * target alpha.
 */
#include "ui/ingame/modal_handler.h"

#include "common/units/require.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/selectable.h"
#include "routine/routine.h"

REFLECT(ModalHandler, Component) {
  FIELD(disconnectNotifyModal);
  METHOD(OnDisconnectConfirmed);
}

ROUTINE(ModalHandler::FadePanel).Slots("panel", "targetAlpha", "duration");

namespace {

constexpr float FadeSeconds = 0.2f;
/// A fade that runs decides where the panel ends.
constexpr Routine::StartOptions UnlessFading{.waitUntilCompleted = false};

}  // namespace

void ModalHandler::OnCreate() {
  SingletonComponent::OnCreate();
  _eventSystem = Require::UniqueSceneObjectWithTag("EventSystem")->GetComponent<EventSystem>();
  fadePanel = Skein::Create<&ModalHandler::FadePanel>(this);
  disconnectNotifyModal->object()->SetActive(false);
}

void ModalHandler::ShowPanel(Ref<CanvasGroup> panel) {
  _openPanel = panel;
  panel->object()->SetActive(true);
  panel->interactable = true;
  fadePanel->Start(panel, 1.f, FadeSeconds, UnlessFading);
}

void ModalHandler::HidePanel() {
  // The panel is forgotten as its fade starts, so a second confirm during the fade finds nothing
  // to hide.
  if (_openPanel) fadePanel->Start(std::exchange(_openPanel, nullptr), 0.f, FadeSeconds, UnlessFading);
}

Routine::Steps ModalHandler::FadePanel(Ref<CanvasGroup> panel, float targetAlpha, float duration) {
  const float startAlpha = panel->alpha;
  for (float elapsed = 0.f; elapsed < duration;) {
    // Real time lets a notice fade while the game is paused.
    elapsed += Time::realDeltaTime();
    panel->alpha = Mathf::Lerp(startAlpha, targetAlpha, elapsed / duration);
    co_yield Wait::ForUpdate;
  }
  // Lands exactly on the target whatever the last frame's length, and covers a duration of 0,
  // which skips the loop.
  panel->alpha = targetAlpha;
  if (targetAlpha == 0.f) {
    panel->object()->SetActive(false);
    panel->interactable = false;
  } else if (targetAlpha == 1.f) {
    // Gives keys and gamepads a button to act on once the panel is fully in.
    if (const Ref<Selectable> first = panel->GetComponentInChildren<Selectable>())
      _eventSystem->SetSelected(first->object());
  }
}
