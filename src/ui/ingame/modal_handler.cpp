#include "ui/ingame/modal_handler.h"

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/selectable.h"
#include "routine/routine.h"

REFLECT(ModalHandler, Component) {
  FIELD(disconnectNotifyModal);
  METHOD(OnDisconnectConfirmed);
}

ROUTINE(ModalHandler::FadePanel).Slots("panel", "targetAlpha", "duration");

namespace {

constexpr float FadeSeconds = 0.2f;
constexpr Routine::StartOptions ReplacingAnyFade{.resetIfStarted = true, .waitUntilCompleted = false};

}  // namespace

void ModalHandler::OnCreate() {
  SingletonComponent::OnCreate();
  fadePanel = Skein::Create<&ModalHandler::FadePanel>(this);
  disconnectNotifyModal->object()->SetActive(false);
}

void ModalHandler::ShowPanel(Ref<CanvasGroup> panel) {
  _openPanel = panel;
  panel->object()->SetActive(true);
  panel->interactable = true;
  fadePanel->Start(panel, 1.f, FadeSeconds, ReplacingAnyFade);
}

void ModalHandler::HidePanel() {
  if (_openPanel) fadePanel->Start(std::exchange(_openPanel, nullptr), 0.f, FadeSeconds, ReplacingAnyFade);
}

Routine::Steps ModalHandler::FadePanel(Ref<CanvasGroup> panel, float targetAlpha, float duration) {
  const float startAlpha = panel->alpha;
  for (float elapsed = 0.f; elapsed < duration;) {
    elapsed += Time::realDeltaTime();
    panel->alpha = Mathf::Lerp(startAlpha, targetAlpha, elapsed / duration);
    co_yield Wait::ForUpdate;
  }
  panel->alpha = targetAlpha;
  if (targetAlpha == 0.f) {
    panel->object()->SetActive(false);
    panel->interactable = false;
  } else if (const Ref<Selectable> first = panel->GetComponentInChildren<Selectable>()) {
    first->Select();
  }
}
