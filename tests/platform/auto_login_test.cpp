/*
 * Checks the automatic login against a cloud store kept in the test's own folder. Each test
 * launches the game, registers an account, logs out, writes the preferences for one way of logging
 * in, then starts the `tryAutoLogin` routine and runs the game until it completes. Answers arrive
 * through callbacks that set local variables, so each request is waited for with `RunUntil` before
 * the test relies on its outcome.
 */
#include "engine/os/device.h"
#include "platform/cloud/cloud_service.h"
#include "platform/cloud/playfab_manager.h"
#include "platform/phones/social_platform.h"
#include "routine/routine.h"
#include "saves/prefs_x.h"
#include "scenarios/road.h"

namespace {

// A phone's own user, once linked to an account, logs in as that account at the next start, and no longer once
// unlinked.
TEST(AutoLogin, APhonesUserLinkedToAnAccountLogsInAsItUntilUnlinked) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<PlayfabManager> cloud = PlayfabManager::Inst();
  // Set before the first request, so that the account is registered in this test's folder.
  cloud->service().SetStore(TestFolder() + "/cloud", cloud->PlayfabTitleId);
  Device::setPlatform(RuntimePlatform::Android);
  // The handler refers to the caller's variable, not to a copy, so `failure` has to outlive every
  // request that was given one.
  const auto answered = [&](std::optional<PlayFabError>& failure) {
    return [&failure](const PlayFabError& error) { failure = error; };
  };

  bool done = false;
  std::optional<PlayFabError> failure;
  cloud->RegisterAccount("monarch", "monarch@example.org", "crown-of-oak-17", [&] { done = true; }, {});
  ASSERT_TRUE(game->RunUntil([&] { return done; }, 5.f));
  // Still true from the registration; without the reset the next wait would end at once.
  done = false;
  cloud->PlatformAccountLinking([&] { done = true; }, answered(failure));
  // Either answer ends the wait, so a refusal is reported with its text below instead of as a
  // timeout.
  ASSERT_TRUE(game->RunUntil([&] { return done || failure; }, 5.f));
  ASSERT_FALSE(failure) << failure->ToString();
  cloud->Logout(true);

  PrefsX::SetBool(PlayfabManager::LOGGED_IN_USING_PLATFORM, true);
  ASSERT_TRUE(PlayfabManager::IsUserSignedIn());
  (void)cloud->tryAutoLogin->Start();
  ASSERT_TRUE(game->RunUntil([&] { return cloud->tryAutoLogin->completed(); }, 30.f));
  EXPECT_EQ(cloud->tryAutoLogin->peekReturnValue(), PlayfabManager::PlayFabLoginResult::Success);
  EXPECT_TRUE(cloud->isVerified()) << "a platform login needs no confirmed address";
  ASSERT_TRUE(game->RunUntil([&] { return !cloud->PlatformUsername.empty(); }, 5.f));
  EXPECT_EQ(cloud->PlatformUsername, SocialPlatform::Inst().localUser.id);
  EXPECT_FALSE(cloud->PlayFabSessionTicket().empty());

  done = false;
  cloud->UnlinkPlayfabAccount([&] { done = true; }, answered(failure));
  // No frame runs between the call and this check, so the name has to be cleared within the call
  // itself.
  EXPECT_EQ(cloud->PlatformUsername, "") << "at once, before the answer";
  ASSERT_TRUE(game->RunUntil([&] { return done || failure; }, 5.f));
  ASSERT_FALSE(failure) << failure->ToString();
  cloud->Logout(false);
  EXPECT_EQ(cloud->PlayFabSessionTicket(), "");

  // `failure` is still empty here, as asserted above, so a value can only come from this login. A
  // success sets nothing and would let the wait run out.
  cloud->PlatformSpecificLogin({}, answered(failure));
  ASSERT_TRUE(game->RunUntil([&] { return failure.has_value(); }, 5.f));
  EXPECT_FALSE(cloud->LoggedIn);
  Device::setPlatform(RuntimePlatform::Linux);
  ROAD_ENDS(road);
}

// The login answers with the service's error, which the routine keeps as its argument and then reads back.
TEST(AutoLogin, AWrongRememberedPasswordEndsInAGenericErrorAndNotInAnUnverifiedAddress) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  const Ref<PlayfabManager> cloud = PlayfabManager::Inst();
  cloud->service().SetStore(TestFolder() + "/cloud", cloud->PlayfabTitleId);
  bool registered = false;
  cloud->RegisterAccount("monarch", "monarch@example.org", "the right one", [&] { registered = true; }, {});
  ASSERT_TRUE(game->RunUntil([&] { return registered; }, 5.f));
  cloud->Logout(true);
  PrefsX::SetBool(PlayfabManager::PERSISTENT_LOGIN_1, true);
  PrefsX::SetSecureString(PlayfabManager::PERSISTENT_LOGIN_2, "monarch");
  // The name matches the registered account and only the password differs, so an unknown user
  // cannot be the cause of the error.
  PrefsX::SetSecureString(PlayfabManager::PERSISTENT_LOGIN_4, "a wrong one");

  (void)cloud->tryAutoLogin->Start();
  ASSERT_TRUE(game->RunUntil([&] { return cloud->tryAutoLogin->completed(); }, 30.f));
  EXPECT_EQ(cloud->tryAutoLogin->peekReturnValue(), PlayfabManager::PlayFabLoginResult::GenericError);
  EXPECT_TRUE(cloud->tryAutoLogin->arg0().has_value()) << "the service's answer is kept";
  int unverified = 0;
  // Adds one for each entry whose whole message matches.
  for (const Log::Entry& entry : road.entries()) unverified += entry.message == "Email is not verified";
  EXPECT_EQ(unverified, 0);
  ROAD_ENDS(road);
}

}  // namespace
