#include "ui/menu/peaceful_difficulty_popup.h"

#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "services/input/cursor_system.h"

REFLECT(PeacefulDifficultyPopup, Component) {
  FIELD(_animator);
  FIELD(_okButton);
  FIELD(_backButton);
  METHOD(OnButtonOk);
  METHOD(OnButtonBack);
  METHOD(OnAnimShowComplete);
  METHOD(OnAnimHideComplete);
}

void PeacefulDifficultyPopup::Open() {
  CursorSystem::Inst()->SetForceVisibleCursor(true);
  object()->SetActive(true);
  _animator->SetBool("Open", true);
  Focus();
}

void PeacefulDifficultyPopup::Focus() { _okButton->interactable = _backButton->interactable = true; }

void PeacefulDifficultyPopup::Close() {
  CursorSystem::Inst()->SetForceVisibleCursor(false);
  _animator->SetBool("Open", false);
}

void PeacefulDifficultyPopup::OnAnimShowComplete() { _okButton->Select(); }

void PeacefulDifficultyPopup::OnAnimHideComplete() {
  OnPopupClosed();
  object()->SetActive(false);
}
