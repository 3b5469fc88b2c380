/*
 * Launches the whole game on a desktop, opens the menu, saves, and then asks the storage facade
 * whether the global file is there. Each wait has its own time limit, and a routine's return value
 * is read only after it has completed.
 */
#include "flow/game.h"
#include "platform/cloud/login_screens.h"
#include "platform/cloud/playfab_manager.h"
#include "platform/engagement.h"
#include "routine/routine.h"
#include "saves/filer.h"
#include "saves/global_save_data.h"
#include "scenarios/road.h"
#include "ui/menu/menu.h"

namespace {

// On a desktop without a cloud store there is nobody to sign in: the game goes straight to play and saves locally.
TEST(DesktopStart, ReachesPlayWithoutASignInAndSaves) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  EXPECT_FALSE(Engagement::Inst()->IsUserSignedIn());
  EXPECT_FALSE(Menu::Inst()->cloudSavesEnabled);
  EXPECT_FALSE(PlayfabManager::Inst()->IsEnabled());

  game->Tap(KeyCode::Tab);
  ASSERT_TRUE(game->RunUntil([] { return Menu::IsMenuShown(); }, 5.f));
  game->Run(1.f);
  EXPECT_FALSE(LoginScreens::Inst()->Login->activeInHierarchy()) << "no login is offered";

  const auto save = game->managers()->game->saveGameWithFailurePrompt;
  (void)save->Start();
  ASSERT_TRUE(game->RunUntil([&] { return save->completed(); }, 20.f));
  // This answer alone does not show that anything was written, so the file itself is looked for
  // next.
  EXPECT_EQ(save->peekReturnValue(), SaveFailureResponse::ContinueAnyway);
  const auto exists = Filer::TryGetExists();
  (void)exists->Start(GlobalSaveData::filename());
  ASSERT_TRUE(game->RunUntil([&] { return exists->completed(); }, 5.f));
  EXPECT_TRUE(exists->peekReturnValue());
  ROAD_ENDS(road);
}

}  // namespace
