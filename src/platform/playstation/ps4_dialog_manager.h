#pragma once

#include "common/scene/singleton_component.h"
#include "routine/handles.h"

/// The PlayStation's system dialogs.
class IPS4DialogManager {
 public:
  virtual ~IPS4DialogManager() = default;

  /// Takes the text, and two numbers that the stand-in does not read.
  virtual ISkein<std::string, int, int> ShowMessage() = 0;
  virtual ISkein<int> ShowSignIn() = 0;
  virtual void TriggerSignInComplete() = 0;
};

/// The console's system dialogs, offered as routine handles that the console sets. Where it has set none, its stand-in
/// shows the messages in the menu's own dialog.
class PS4DialogManager : public SingletonComponent<PS4DialogManager, IPS4DialogManager>, public IPS4DialogManager {
 public:
  ISkein<std::string, int, int> ShowMessage() override { return _showMessage; }
  ISkein<int> ShowSignIn() override { return _showSignIn; }
  void SetShowMessage(ISkein<std::string, int, int> dialog) { _showMessage = std::move(dialog); }
  void SetShowSignIn(ISkein<int> dialog) { _showSignIn = std::move(dialog); }
  void TriggerSignInComplete() override { _awaitingSignIn = false; }

  void OnEnable() override;

 private:
  // The stand-in's dialogs. They are the console's routines, not the game's.
  Routine::Steps ConsoleMessage(std::string text, int, int);
  Routine::Steps ConsoleSignIn(int);

  ISkein<std::string, int, int> _showMessage;
  ISkein<int> _showSignIn;
  bool _awaitingSignIn = false;
};
