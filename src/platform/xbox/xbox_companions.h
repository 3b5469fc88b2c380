#pragma once

#include "engine/canvas/canvas_event_handler.h"
#include "platform/user_profile_platform.h"

class InputField;

/// A second profile layer for the Xbox service, which nothing registers: it knows no user.
class XboxLiveManager : public Component, public IUserProfilePlatform {
 public:
  ISkein<> InitiateSignIn() override;
  bool userSignedIn() const override;
  int userIndex() const override;
  bool engagementPromptForKey() const override;
  bool engagementConfirmNoSignIn() const override;
  bool engagementAllowNoSignIn() const override;
  std::string GetUsername() const override { return {}; }
  std::string GetUserID() const override { return {}; }
  void InvalidateCurrentUser() override;
  void ShowAchievements() override {}
  void ShowLeaderboards() override {}
  bool NeedsAchievementsButton() const override { return false; }
  bool NeedsLeaderboardsButton() const override { return false; }
  bool NeedsSwitchPlayerButton() const override { return true; }

  bool IsUserDataAvailable() const { return false; }
  bool IsWriteInProgress() const { return false; }
  bool IsUserSignedIn() const { return false; }
  void LogLine(const std::string&) {}
  void CloseNetworkingLobby(const std::function<void()>& callback) {
    if (callback) callback();
  }

  Event<> OnSignInComplete;
};

/// Beside a text field on the Xbox, where the console's own keyboard would open.
class XboxKeyboardInput : public CanvasEventHandler {
 public:
  void OnStart() override;
  void OnSelect() override {}

  Ref<InputField> field;
};
