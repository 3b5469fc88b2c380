/*
 * Signs the player in to the phone's game services and obtains a signed proof of identity.
 * InitiateSignIn hands out one routine, which asks for authentication, waits, and hides the
 * engagement text whatever the answer was. Process is separate: it needs a user who is already
 * authenticated, and fills the static fields before it calls back.
 */
#include "platform/phones/apple_manager.h"

#include "engine/os/device.h"
#include "platform/engagement.h"
#include "routine/routine.h"

REFLECT(AppleManager, Component) {}

namespace {
constexpr float SignInSeconds = 5.f;
}

ISkein<> AppleManager::InitiateSignIn() {
  if (!initiateSignIn) initiateSignIn = Skein::Create<&AppleManager::InitiateSignIn_>(this);
  return initiateSignIn;
}

ROUTINE(AppleManager::InitiateSignIn_);
Routine::Steps AppleManager::InitiateSignIn_() {
  _onSignInCompleteWasCalled = false;
  // Any answer sets the flag, even a refusal; self is tested because the component may be gone by
  // then.
  social().Authenticate([self = Ref(this)](bool) {
    if (self) self->_onSignInCompleteWasCalled = true;
  });
  // The full five seconds pass even when the answer comes sooner.
  co_yield Wait::For().Seconds(SignInSeconds);
  if (!std::exchange(_onSignInCompleteWasCalled, true)) Log::Info("Sign-in timed out.");
  Engagement::Inst()->HideEngagementText();
}

void GameCenterSignatureGenerator::Process(std::function<void()> success, std::function<void()> failure) {
  _successDelegate = std::move(success);
  _failureDelegate = std::move(failure);
  // Neither lambda captures anything: the callbacks are static, so they outlast this call, and a
  // new request replaces them.
  const auto fail = [](const std::string& reason) {
    Error = reason;
    if (_failureDelegate) _failureDelegate();
  };
  if (Device::platform() != RuntimePlatform::IPhone) {
    return fail("GameCenterSignatureGenerator.Process() failed. Called for non-iOS platform.");
  }
  if (!SocialPlatform::Inst().localUser.authenticated) {
    return fail("GameCenterSignatureGenerator.Process() failed. localUser.authenticated is false.");
  }

  PublicKeyUrl = Signature = Salt = Timestamp = Error = "";
  const auto succeed = [](const SocialPlatform::Signature& proof) {
    GameCenterId = proof.playerID;
    PublicKeyUrl = proof.publicKeyUrl;
    Salt = proof.salt;
    Signature = proof.signature;
    Timestamp = std::to_string(proof.timestamp);
    Log::Info(
        "Succeeded authorization to gamecenter: "
        "\nPublicKeyUrl={0}\ntimestamp={1}\nplayerID={2}\nalias={3}\nbundleID={4}",
        PublicKeyUrl, Timestamp, GameCenterId, proof.alias, proof.bundleID);
    if (_successDelegate) _successDelegate();
  };
  SocialPlatform::Inst().GenerateSignature(succeed, fail);
}
