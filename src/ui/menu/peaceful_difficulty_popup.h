#pragma once

#include "engine/engine.h"

class Animator;
class Button;

/// Asks the player to confirm the Peaceful difficulty. Whoever opens it also removes its handlers again.
class PeacefulDifficultyPopup : public Component {
  REFLECTED

 public:
  Event<> OnOkClicked;
  Event<> OnBackClicked;
  /// Raised when the closing animation has ended.
  Event<> OnPopupClosed;

  template <class Owner>
  void Open(Owner* owner, void (Owner::*onConfirm)(), void (Owner::*onCancel)()) {
    OnOkClicked.Subscribe(owner, onConfirm);
    OnBackClicked.Subscribe(owner, onCancel);
    Open();
  }
  template <class Owner>
  void Close(Owner* owner, void (Owner::*onClosed)()) {
    OnPopupClosed.Subscribe(owner, onClosed);
    Close();
  }
  void Open();
  void Close();
  void Focus();

  void OnButtonOk() { OnOkClicked(); }
  void OnButtonBack() { OnBackClicked(); }

 private:
  void OnAnimShowComplete();
  void OnAnimHideComplete();

  Ref<Animator> _animator;
  Ref<Button> _okButton;
  Ref<Button> _backButton;
};
