#pragma once

#include "engine/engine.h"
#include "routine/handles.h"
#include "ui/menu/menu_types.h"

class Button;

/// Holds up a multiplayer challenge that has only one player, until a second one comes or the challenge is left.
class TwoPlayersRequiredPrompt : public Component {
 public:
  using TwoPlayersRequiredPromptReturn = ::TwoPlayersRequiredPromptReturn;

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
