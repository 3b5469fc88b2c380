// What a joined client does when it leaves its host's island by a choice of its own, and how its camera follows the
// host's victory over the greed.
#include <filesystem>
#include <fstream>

#include "enemies/portals/bombable_portal.h"
#include "enemies/portals/cliff_portal_state.h"
#include "engine/canvas/button.h"
#include "flow/game.h"
#include "flow/program_director.h"
#include "net/network_big_boss.h"
#include "net/transport/engine_net_router.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "saves/global_save_data.h"
#include "scenarios/long/coop_session.h"
#include "support/relaunch.h"
#include "ui/menu/menu.h"
#include "ui/slots/save_data_panel.h"
#include "world/cave/cave_helper.h"

namespace {

namespace fs = std::filesystem;

/// Every file of a peer's saves with its contents.
std::map<std::string, std::string> SavesOf(const fs::path& home) {
  std::map<std::string, std::string> found;
  if (!fs::exists(home / "Release")) return found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(home / "Release")) {
    std::ifstream in(entry.path(), std::ios::binary);
    found[fs::relative(entry.path(), home)] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return found;
}

fs::path ClientHome() { return fs::path(TestFolder()) / "client"; }

bool HasCaughtUp() {
  return Managers::InstExists() && Managers::Inst()->game && NetworkBigBoss::engineNetRouter()->IsClient() &&
         NetworkBigBoss::engineNetRouter()->HasClientCaughtUp();
}

// ---- A choice of the client's own menu

/// The panel whose Yes the client takes, and what it saw meanwhile.
const char* answer = nullptr;
int caughtUpFrames = 0;
bool asked = false;  ///< Once; its own frames below come back here.
bool answered = false;
std::map<std::string, std::string> savesWhenJoined;

/// Plays frames of the client's game until `condition` holds, at most `frames` of them. Inside a frame's hook, so that
/// the client's player, which would press on towards play, stands by meanwhile.
bool FramesUntil(const std::function<bool()>& condition, int frames = 600) {
  for (int frame = 0; frame < frames && !condition(); ++frame) CoopSession::Peer().game().Frame();
  return condition();
}

void ClientChooses() {
  if (asked || !HasCaughtUp() || ++caughtUpFrames < 120) return;
  asked = true;
  savesWhenJoined = SavesOf(ClientHome());
  Managers::Inst()->game->TryShowMenu(0, true);
  if (!FramesUntil([] { return Managers::Inst()->game->state() == GameState::Menu && Menu::IsMenuShown(); })) return;
  FramesUntil([] { return false; }, 30);  // a player's moment before the next press
  const Ref<Menu> menu = Menu::Inst();
  // The quit confirmation's Yes, which a phone's Back button brings up; or a restart of its current campaign's card.
  if (std::string_view(answer) == "ConfirmQuit") {
    menu->ShowConfirmQuitPopup();
    const auto yes = menu->FindChild("ConfirmQuit/Box/Answers/Yes");
    if (!FramesUntil([&] { return yes->activeInHierarchy(); })) return;
    FramesUntil([] { return false; }, 30);
    yes->GetComponent<Button>()->Click();
  } else {
    menu->FindChild("Main/Buttons/Campaign")->GetComponent<Button>()->Click();
    const auto card = [&] {
      return menu->FindChild("Campaigns")
          ->GetComponentsInChildren<SaveDataPanel>()
          .at(GlobalSaveData::loaded()->currentCampaign())
          ->object();
    };
    if (!FramesUntil([&] { return menu->FindChild("Campaigns")->activeInHierarchy(); })) return;
    FramesUntil([] { return false; }, 30);
    card()->FindChild("Used/Restart")->GetComponent<Button>()->Click();
    if (!FramesUntil([&] { return card()->FindChild("Question/Yes")->activeInHierarchy(); })) return;
    card()->FindChild("Question/Yes")->GetComponent<Button>()->Click();
  }
  answered = FramesUntil([] { return !Managers::InstExists() || Managers::Inst()->game->state() != GameState::Menu; });
}

class ClientLeaves : public testing::TestWithParam<const char*> {};

// The client's Quit, or another choice of its menu (here a restart of its own campaign, which it makes as a guest),
// ends its part in the host's game at once: it disconnects, and then quits, or goes back to its own realm, whose saves
// the choice has left as they were.
TEST_P(ClientLeaves, DisconnectsAndQuitsOrGoesHomeWithItsOwnSavesUntouched) {
  answer = GetParam();
  const bool quits = std::string_view(answer) == "ConfirmQuit";
  // The client has played a realm of its own before.
  GameDriver::Options own = CoopPeer("client", "idle", 3, 0.3f).game;
  InAnotherLaunch([](GameDriver& game) { return SaveAndWait(game) ? "saved" : ""; }, own);
  ASSERT_FALSE(SavesOf(ClientHome()).empty());
  CoopSession coop(38421 + (quits ? 0 : 1), {.options = CoopPeer("host", "idle", 3, 0.3f)});
  const auto start = std::chrono::steady_clock::now();
  bool wentHome = false;
  std::map<std::string, std::string> savesAtHome;
  coop.Join(CoopPeer("client", "idle", 3, 0.3f), &ClientChooses, [&] {
    GameDriver& game = CoopSession::Peer().game();
    if (quits) return;
    wentHome = game.RunUntilPlaying(60.f) && !NetworkBigBoss::IsOnline() && NetworkBigBoss::HasWorldAuth();
    savesAtHome = SavesOf(ClientHome());
  });
  const auto seconds = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
  const int host = coop.HostStatus();
  ROAD_SKIPS_IF_BLOCKED(coop.road);

  ASSERT_TRUE(answered) << "the client never took its menu's Yes";
  EXPECT_FALSE(savesWhenJoined.empty()) << "the client had saves of its own";
  EXPECT_EQ(host, 0) << "the host logged a fault";
  EXPECT_TRUE(std::ranges::any_of(coop.road.entries(),
                                  [](const Log::Entry& entry) { return entry.message == "Joining Game 09"; }));
  EXPECT_LT(seconds, 120.f) << "it did not wait for an island that the host never announces";
  if (quits) {
    EXPECT_TRUE(Application::isQuitting());
    EXPECT_EQ(SavesOf(ClientHome()), savesWhenJoined);
  } else {
    EXPECT_FALSE(Application::isQuitting());
    EXPECT_TRUE(wentHome) << "the client plays its own island again";
    EXPECT_EQ(savesAtHome.size(), savesWhenJoined.size()) << "the host's island was not applied to its own saves";
    for (const auto& [file, contents] : savesWhenJoined) EXPECT_TRUE(savesAtHome.contains(file)) << file;
  }
  ROAD_ENDS(coop.road);
}

INSTANTIATE_TEST_SUITE_P(Choices, ClientLeaves, testing::Values("ConfirmQuit", "RestartCampaign"),
                         [](const auto& choice) { return choice.index == 0 ? "Quit" : "RestartItsCampaign"; });

// ---- The host's victory

int hostFrames = 0;
void HostDefeatsTheGreed() {
  if (!NetworkBigBoss::HasClientCaughtUp() || ++hostFrames != 200) return;
  Managers::Inst()->game->DefeatGreed(false);
}

/// Where the client's camera looked once its greed defeat began, and where the host's own camera looks then.
std::optional<float> clientFocus;
float hostsFocus = 0.f;
std::optional<float> clientFocusBefore;
void ClientWatchesTheVictory() {
  if (clientFocus || !HasCaughtUp()) return;
  if (Managers::Inst()->game->state() != GameState::NetworkClientGreedDefeat) {
    clientFocusBefore = CameraMarshaller::Inst()->GetCamera(0)->TargetX();
    return;
  }
  // The wait position of the portal being bombed, which on an island of one cave is that cave's; without one, the
  // cave of the left side, else of the right, else the middle.
  const CaveHelper& caves = *Managers::Inst()->caveHelper;
  hostsFocus = 0.f;
  if (const Ref<BombablePortal> portal = caves.CurrentlyBombingPortal()) {
    hostsFocus = portal->WaitPosition();
  } else {
    for (const Side side : {Side::Right, Side::Left}) {
      if (const auto cave = caves.sidedCaveData[side].state) hostsFocus = cave->x();
    }
  }
  clientFocus = CameraMarshaller::Inst()->GetCamera(0)->TargetX();
  Application::Quit();
}

// When the host's greed falls, the client's camera turns from its monarch to where the host's own does: the island's
// cave, before which a bomb would wait.
TEST(ClientCamera, AtTheHostsVictoryItLooksWhereTheHostsDoes) {
  CoopSession coop(38423, {.options = CoopPeer("host", "idle", 3, 0.3f), .onFrame = &HostDefeatsTheGreed});
  coop.Join(CoopPeer("client", "idle", 3, 0.3f), &ClientWatchesTheVictory);
  coop.HostStatus();
  ROAD_SKIPS_IF_BLOCKED(coop.road);
  ASSERT_TRUE(clientFocus) << "the client's run never came to the greed's defeat";
  EXPECT_FLOAT_EQ(*clientFocus, hostsFocus);
  ASSERT_TRUE(clientFocusBefore);
  EXPECT_NE(*clientFocusBefore, hostsFocus) << "the camera turned from the monarch";
  ROAD_ENDS(coop.road);
}

}  // namespace
