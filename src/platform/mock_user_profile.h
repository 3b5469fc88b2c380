#pragma once

#include "engine/engine.h"
#include "platform/user_profile_platform.h"

/// A pretend platform, for trying sign-ins on a desktop. It takes part only with "+mockUser [NAME]" on the command
/// line, since without a name its sign-in waits until somebody calls `Login` or `Logout`.
class MockUserProfile : public Component, public IUserProfilePlatform {
 public:
  void Login(std::string username);
  void Logout();

  ISkein<> InitiateSignIn() override;
  bool userSignedIn() const override { return !_username.empty(); }
  int userIndex() const override { return _userIndex; }
  bool engagementPromptForKey() const override { return _engagementPromptForKey; }
  bool engagementConfirmNoSignIn() const override { return _engagementConfirmNoSignIn; }
  bool engagementAllowNoSignIn() const override { return _engagementAllowNoSignIn; }
  std::string GetUsername() const override { return _username; }
  std::string GetUserID() const override { return _username; }
  void InvalidateCurrentUser() override { Logout(); }
  void ShowAchievements() override { Log::Info("Showing user achievements..."); }
  void ShowLeaderboards() override { Log::Info("Showing user profile..."); }
  bool NeedsAchievementsButton() const override { return userSignedIn(); }
  bool NeedsLeaderboardsButton() const override { return true; }
  bool NeedsSwitchPlayerButton() const override { return true; }

  void OnEnable() override;

 private:
  REFLECTED

  Routine::Steps InitiateSignIn_();

  bool _engagementPromptForKey = true;
  bool _engagementConfirmNoSignIn = true;
  bool _engagementAllowNoSignIn = true;
  std::string _username;
  int _userIndex = 0;
  ISkein<> initiateSignIn;
};
