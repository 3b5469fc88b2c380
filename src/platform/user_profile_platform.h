#pragma once

#include <string>

#include "routine/handles.h"

/// A platform's notion of who is playing. Its layer registers with the Engagement when it is enabled.
class IUserProfilePlatform {
 public:
  virtual ~IUserProfilePlatform() = default;

  /// Starts a sign-in. The routine may end before the platform has answered.
  virtual ISkein<> InitiateSignIn() = 0;
  virtual bool userSignedIn() const = 0;
  /// Changes whenever the signed-in user does.
  virtual int userIndex() const = 0;

  virtual bool engagementPromptForKey() const = 0;
  virtual bool engagementConfirmNoSignIn() const = 0;
  virtual bool engagementAllowNoSignIn() const = 0;

  // Empty while nobody is signed in.
  virtual std::string GetUsername() const = 0;
  virtual std::string GetUserID() const = 0;
  /// Signs the user out.
  virtual void InvalidateCurrentUser() = 0;

  // The platform's own screens, and the buttons that the menu offers.
  virtual void ShowAchievements() = 0;
  virtual void ShowLeaderboards() = 0;
  virtual bool NeedsAchievementsButton() const = 0;
  virtual bool NeedsLeaderboardsButton() const = 0;
  virtual bool NeedsSwitchPlayerButton() const = 0;
};
