#pragma once

#include "engine/engine.h"

class Animator;
class Button;
class EventSystem;

/// Asks the player to confirm the Peaceful difficulty. Whoever opens it also removes its handlers again.
class PeacefulDifficultyPopup : public Component {
  REFLECTED

 public:
  Event<> OnOkClicked;
  Event<> OnBackClicked;
  /// Raised when the closing animation has ended.
  Event<> OnPopupClosed;

  template <class Owner>
  void Open(Owner* owner, void (Owner::*onConfirmDelegate)(), void (Owner::*onCancelDelegate)()) {
    OnOkClicked.Subscribe(owner, onConfirmDelegate);
    OnBackClicked.Subscribe(owner, onCancelDelegate);
    Open();
  }
  template <class Owner>
  void Close(Owner* owner, void (Owner::*onClosedDelegate)()) {
    OnPopupClosed.Subscribe(owner, onClosedDelegate);
    Close();
  }
  void Open();
  void Close();
  void Focus();

  void OnButtonOk() { OnOkClicked(); }
  void OnButtonBack() { OnBackClicked(); }

  void OnCreate() override;

 private:
  void OnAnimShowComplete();
  void OnAnimHideComplete();

  static const int APOpen;

  Ref<EventSystem> _eventSystem;
  Ref<Animator> _animator;
  Ref<Button> _okButton;
  Ref<Button> _backButton;
};
