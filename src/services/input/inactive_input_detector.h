#pragma once

#include "engine/engine.h"
#include "ui/menu/menu_types.h"

class Controller;

/// Offers split-screen co-op when a second controller is used, and offers to end it when that controller goes.
class InactiveInputDetector : public Component {
 public:
  static Ref<InactiveInputDetector> Inst();

  /// A prompt is waiting for its answer, or detection is blocked.
  bool handlingInactiveInput = false;
  bool currentlySuppressed = false;
  /// The prompt now waiting was brought up by a second controller, not by the menu's split-screen button.
  bool askedByController = false;

  /// Until EndSuppress.
  void Suppress();
  /// For that much game time.
  void Suppress(float seconds);
  void EndSuppress();

  void PostCoopPrompt(CoopPromptResponse response);
  void PostCoopEndPrompt(CoopEndPromptResponse response);

  void OnCreate() override;
  void OnUpdate() override;

 private:
  bool MayOfferCoop() const;
  void OnControllerConnected(Controller& controller);
  void OnControllerPreDisconnect(Controller& controller);
  Task SuppressFor(float seconds);

  TaskHandle suppressionRoutine;
};
