#pragma once

#include "engine/engine.h"
#include "routine/handles.h"
#include "ui/menu/menu_types.h"

class Button;
class EventSystem;
class InputPlayer;

/// Holds up a multiplayer challenge that has only one player, until a second one comes or the challenge is left.
class TwoPlayersRequiredPrompt : public Component {
 public:
  using TwoPlayersRequiredPromptReturn = ::TwoPlayersRequiredPromptReturn;

  InputPlayer* controllingPlayer = nullptr;  ///< Input player 0.
  Ref<EventSystem> eventSys;
  Ref<SceneObject> focusElement;
  Ref<Button> inviteFriendButton;
  ISkeinReturn<TwoPlayersRequiredPromptReturn, TwoPlayersRequiredPromptReturn> showTwoPlayersRequiredPrompt;

  void Init();
  void OnButtonCoop();
  void OnButtonInivite();
  void OnButtonQuitChallenge();

  void OnStart() override;
  void OnUpdate() override;

 private:
  static Routine::Steps ShowTwoPlayersRequiredPrompt_(TwoPlayersRequiredPromptReturn& buttonPress,
                                                      Routine::Return<TwoPlayersRequiredPromptReturn>& result);
};
