#pragma once

#include "platform/phones/phone_user_profile.h"
#include "platform/stats/stat.h"

class Achievement;

/// The Android layer: signs in to the phone's game services and reports achievements and scores to them.
class AndroidManager : public PhoneUserProfile {
 public:
  ISkein<> InitiateSignIn() override;
  bool engagementConfirmNoSignIn() const override;
  void InvalidateCurrentUser() override;
  bool NeedsSwitchPlayerButton() const override { return true; }
  bool IsUserDataAvailable() const { return userSignedIn(); }

  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

  OrderedMap<Stat, std::string> leaderboards;  ///< The services' id for each statistic that has one.
  Event<> OnSignInComplete;                    ///< For listeners; the layer itself never raises it.

 private:
  Routine::Steps InitiateSignIn_();
  void HandleSignIn(bool success);
  void HandleStatChanged(Stat stat);
  void HandleAchievementUnlocked(Ref<Achievement> achievement);
  void HandleFocusChanged(bool hasFocus);
};
