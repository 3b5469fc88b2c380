#pragma once

#include "common/scene/singleton_component.h"
#include "routine/handles.h"

class CanvasGroup;
class EventSystem;

class IModalHandler {
 public:
  virtual ~IModalHandler() = default;
  /// Tells the player that the co-op partner has gone.
  virtual void ShowDisconnectModal() = 0;
};

/// Fades small notices in and out, apart from the menu.
class ModalHandler : public SingletonComponent<ModalHandler, IModalHandler>, public IModalHandler {
 public:
  Ref<CanvasGroup> disconnectNotifyModal;

  void ShowDisconnectModal() override { ShowPanel(disconnectNotifyModal); }
  void ShowPanel(Ref<CanvasGroup> panel);
  void HidePanel();
  void OnDisconnectConfirmed() { HidePanel(); }

  void OnCreate() override;

 private:
  Routine::Steps FadePanel(Ref<CanvasGroup> panel, float targetAlpha, float duration);

  ISkein<Ref<CanvasGroup>, float, float> fadePanel;
  Ref<EventSystem> _eventSystem;
  Ref<CanvasGroup> _openPanel;
};
