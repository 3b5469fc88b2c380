#include "platform/cloud/cloud_service.h"
#include "platform/cloud/playfab_manager.h"
#include "routine/routine.h"
#include "saves/prefs_x.h"
#include "scenarios/road.h"

namespace {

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
  PrefsX::SetSecureString(PlayfabManager::PERSISTENT_LOGIN_4, "a wrong one");

  (void)cloud->tryAutoLogin->Start();
  ASSERT_TRUE(game->RunUntil([&] { return cloud->tryAutoLogin->completed(); }, 30.f));
  EXPECT_EQ(cloud->tryAutoLogin->peekReturnValue(), PlayfabManager::PlayFabLoginResult::GenericError);
  EXPECT_TRUE(cloud->tryAutoLogin->arg0().has_value()) << "the service's answer is kept";
  int unverified = 0;
  for (const Log::Entry& entry : road.entries()) unverified += entry.message == "Email is not verified";
  EXPECT_EQ(unverified, 0);
  ROAD_ENDS(road);
}

}  // namespace
