/*
 * Stands in for a platform layer with a user who is no more than a name, where an empty name means
 * signed out. Login and Logout both raise _userIndex, and the sign-in routine waits for that
 * change.
 */
#include "platform/mock_user_profile.h"

#include "common/system/cl_arguments.h"
#include "engine/os/device.h"
#include "platform/engagement.h"
#include "routine/routine.h"

REFLECT(MockUserProfile, Component) {
  FIELD(_engagementPromptForKey);
  FIELD(_engagementConfirmNoSignIn);
  FIELD(_engagementAllowNoSignIn);
}

void MockUserProfile::OnEnable() {
  if (Device::IsDesktop() && CLArguments::GetArgumentExists("mockUser")) {
    Engagement::Inst()->RegisterUserProfilePlatform(this);
    // Without a name in the argument, the present _username stays.
    _username = CLArguments::GetArgument("mockUser").value_or(_username);
  } else {
    setEnabled(false);
  }
}

void MockUserProfile::Login(std::string username) {
  Engagement::Inst()->HideEngagementText();
  _username = std::move(username);
  ++_userIndex;
}

void MockUserProfile::Logout() {
  _username.clear();
  ++_userIndex;
}

ISkein<> MockUserProfile::InitiateSignIn() {
  if (!initiateSignIn) initiateSignIn = Skein::Create<&MockUserProfile::InitiateSignIn_>(this);
  return initiateSignIn;
}

ROUTINE(MockUserProfile::InitiateSignIn_);
Routine::Steps MockUserProfile::InitiateSignIn_() {
  // Any change of the index ends the wait, so a Logout does too, with nobody signed in.
  co_yield [this, before = _userIndex] { return _userIndex != before; };
}
