/*
 * Opens and closes the popup in two stages, an animator flag first and the rest when the animation
 * reports its end.
 */
#include "ui/menu/peaceful_difficulty_popup.h"

#include "common/units/require.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/event_system.h"
#include "services/input/cursor_system.h"

// The handlers are registered by name, so renaming one also affects whatever refers to it by that
// name.
REFLECT(PeacefulDifficultyPopup, Component) {
  FIELD(_animator);
  FIELD(_okButton);
  FIELD(_backButton);
  METHOD(OnButtonOk);
  METHOD(OnButtonBack);
  METHOD(OnAnimShowComplete);
  METHOD(OnAnimHideComplete);
}

const int PeacefulDifficultyPopup::APOpen = Animator::StringToHash("Open");

void PeacefulDifficultyPopup::OnCreate() {
  _eventSystem = Require::UniqueSceneObjectWithTag("EventSystem")->GetComponent<EventSystem>();
}

void PeacefulDifficultyPopup::Open() {
  CursorSystem::Inst()->SetForceVisibleCursor(true);
  object()->SetActive(true);
  _animator->SetBool(APOpen, true);
  Focus();
}

void PeacefulDifficultyPopup::Focus() { _okButton->interactable = _backButton->interactable = true; }

void PeacefulDifficultyPopup::Close() {
  CursorSystem::Inst()->SetForceVisibleCursor(false);
  // The object stays active here, since switching it off now would cut the closing animation
  // short.
  _animator->SetBool(APOpen, false);
}

// The OK button is selected only once the popup is fully open.
void PeacefulDifficultyPopup::OnAnimShowComplete() { _eventSystem->SetSelected(_okButton->object()); }

void PeacefulDifficultyPopup::OnAnimHideComplete() {
  OnPopupClosed();
  object()->SetActive(false);
}
