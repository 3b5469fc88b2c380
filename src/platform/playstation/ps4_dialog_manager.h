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

/// Shows the system's messages in the menu's own dialog.
class PS4DialogManager : public SingletonComponent<PS4DialogManager, IPS4DialogManager>, public IPS4DialogManager {
 public:
  ISkein<std::string, int, int> ShowMessage() override;
  ISkein<int> ShowSignIn() override;
  void TriggerSignInComplete() override { _awaitingSignIn = false; }

  void OnEnable() override;

 private:
  Routine::Steps ShowMessage_(std::string text, int, int);
  Routine::Steps ShowSignIn_(int);

  ISkein<std::string, int, int> _showMessage;
  ISkein<int> _showSignIn;
  bool _awaitingSignIn = false;
};
