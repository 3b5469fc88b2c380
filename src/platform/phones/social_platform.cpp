/*
 * Passes each request to the service line and turns its answer into a callback. An error of 0
 * means success, and only Authenticate's answer changes the user here. The callbacks are called
 * without a test, so they must not be empty.
 */
#include "platform/phones/social_platform.h"

#include "engine/os/calendar.h"

SocialPlatform& SocialPlatform::Inst() {
  static SocialPlatform platform;
  return platform;
}

void SocialPlatform::Authenticate(std::function<void(bool)> done) {
  _line.Post("Social.Authenticate", [this, done](const ServiceLine::Mishap& mishap) {
    // A failed attempt also signs out a user who was authenticated before.
    localUser.authenticated = mishap.error == 0;
    done(localUser.authenticated);
  });
}

void SocialPlatform::GetAnotherServerAuthCode(std::function<void(const std::string&)> done) {
  _line.Post("Social.GetServerAuthCode", [this, done](const ServiceLine::Mishap& mishap) {
    // The user is checked when the answer arrives, so a sign-out in between yields an empty code.
    done(mishap.error == 0 && localUser.authenticated ? ServiceLine::NewToken() : "");
  });
}

void SocialPlatform::GenerateSignature(std::function<void(const Signature&)> success,
                                       std::function<void(const std::string&)> failure) {
  _line.Post("Social.GenerateSignature", [this, success, failure](const ServiceLine::Mishap& mishap) {
    if (mishap.error != 0) return failure(Format("The signature was refused ({0})", mishap.error));
    success({"stand-in:public-key", static_cast<uint64_t>(Calendar::Now().time_since_epoch().count()),
             ServiceLine::NewToken(), ServiceLine::NewToken(), localUser.id, localUser.userName,
             "org.hearthward.game"});
  });
}
