#pragma once

#include "platform/phones/phone_user_profile.h"

/// The iPhone's layer. It switches itself off without registering, and reports neither achievements nor scores.
class AppleManager : public PhoneUserProfile {
 public:
  ISkein<> InitiateSignIn() override;
  bool engagementConfirmNoSignIn() const override { return false; }
  void InvalidateCurrentUser() override {}
  bool NeedsSwitchPlayerButton() const override { return false; }
  bool IsUserDataAvailable() const { return true; }

  void OnEnable() override { setEnabled(false); }

  /// Offered to listeners; this layer never raises it.
  Event<> OnSignInComplete;

 private:
  Routine::Steps InitiateSignIn_();

  bool _onSignInCompleteWasCalled = false;
};

/// Obtains the proof of the player's identity that the cloud service asks of an iPhone.
class GameCenterSignatureGenerator {
 public:
  /// Ends in exactly one of the callbacks.
  static void Process(std::function<void()> success, std::function<void()> failure);

  /// Those of the last request; the platform's answer calls one of them.
  static inline std::function<void()> _successDelegate;
  static inline std::function<void()> _failureDelegate;

  static inline std::string GameCenterId;
  static inline std::string PublicKeyUrl;
  static inline std::string Signature;
  static inline std::string Salt;
  static inline std::string Timestamp;
  static inline std::string Error;
};
