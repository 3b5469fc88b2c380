#pragma once

#include "engine/engine.h"
#include "platform/phones/social_platform.h"
#include "platform/user_profile_platform.h"

/// What the two phone layers share: the user is the one local user of the phone's game services.
class PhoneUserProfile : public Component, public IUserProfilePlatform {
 public:
  bool userSignedIn() const override { return social().localUser.authenticated; }
  int userIndex() const override { return 0; }
  bool engagementPromptForKey() const override { return false; }
  bool engagementAllowNoSignIn() const override { return true; }
  std::string GetUsername() const override { return userSignedIn() ? social().localUser.userName : ""; }
  std::string GetUserID() const override { return userSignedIn() ? social().localUser.id : ""; }
  void ShowAchievements() override { social().ShowAchievementsUI(); }
  void ShowLeaderboards() override { social().ShowLeaderboardUI(); }
  bool NeedsAchievementsButton() const override { return userSignedIn(); }
  bool NeedsLeaderboardsButton() const override { return userSignedIn(); }

  /// Phones have no lobby to close.
  static void CloseNetworkingLobby(const std::function<void()>& callback) {
    if (callback) callback();
  }

 protected:
  static SocialPlatform& social() { return SocialPlatform::Inst(); }

  ISkein<> initiateSignIn;
};
