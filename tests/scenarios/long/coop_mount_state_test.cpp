#include <fstream>

#include "common/scene/managers.h"
#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "monarch/player.h"
#include "monarch/steeds/abilities/kelpie_ability.h"
#include "monarch/steeds/steed.h"
#include "net/network_big_boss.h"
#include "playtest/playtest.h"
#include "realm/dominion.h"
#include "scenarios/long/coop_session.h"

namespace {

constexpr uint16_t SessionPort = 37750;
constexpr int StablePrice = 7;
constexpr int LastFrame = 480;  // of the client's stay

// 0.6 days at most: each peer stops once its part is done.
Playtest::Options IdleIn(const std::string& folder) { return CoopPeer(folder, "idle", 4, 0.6f); }

std::string HostNotes() { return TestFolder() + "/host_mount_state.txt"; }

int caughtUpFrames = 0;

Ref<Steed> FreeKelpie() {
  for (const Ref<Steed>& steed : Scenes::FindComponents<Steed>()) {
    if (steed->steedType == SteedType::P2Kelpie && !steed->rider) return steed;
  }
  return nullptr;
}

// What the client's monarch and its steed have shown, as the host sees them.
struct Shown {
  bool puff = false, sparkles = false, rear = false, meal = false, tunnel = false;
};
Shown shown;

// A mirrored monarch's state follows its speed at the next position it hears, so a rear shows only in the change.
void NoteRear(Player::ActionState, Player::ActionState entered) { shown.rear |= entered == Player::ActionState::Rear; }

// Before the client comes, the host frees a kelpie by the camp; once it has come, the host stables it and winter
// changes its form. Meanwhile it watches the client's monarch.
void HostWatches() {
  if (!CoopSession::Peer().game().isPlaying()) return;
  if (caughtUpFrames == 0 && !FreeKelpie()) {
    CoopSession::LightTheFire();
    CoopSession::Peer().game().Spawn("Prefabs/Steeds/Kelpie P2", 5.f)->GetComponent<Steed>()->RegisterWithFixedId();
  }
  if (caughtUpFrames > 0 && !NetworkBigBoss::IsClientPresent()) return Application::Quit();
  if (!NetworkBigBoss::HasClientCaughtUp()) return;
  const Ref<Player> partner = Managers::Inst()->dominion->playerTwo;
  if (++caughtUpFrames == 1) partner->OnActionStateChanged.Subscribe(&NoteRear);
  if (caughtUpFrames == 60) {
    const Ref<Steed> kelpie = FreeKelpie();
    kelpie->Stable(StablePrice);
    kelpie->GetComponent<KelpieAbility>()->SetWinterState(KelpieAbility::SeasonState::Winter, false);
  }

  const Ref<Steed> steed = partner->steed();
  shown.puff |= steed->puffActive();
  shown.sparkles |= steed->footSparklesActive();
  shown.meal |= steed->animator->GetCurrentStateInfo().IsName("Eat");
  shown.tunnel |= partner->TunnelInput();
}

void Gallop(bool held) {
  Input::Feed::Key(KeyCode::D, held);
  Input::Feed::Key(KeyCode::LeftShift, held);
}

// The client's monarch tires its steed, gallops it well fed, rears, eats, and hands its input to a unit; then the
// client looks at the kelpie.
int kelpiePrice = -1;
bool kelpieStabled = false, kelpieInWinter = false;
void ClientActs() {
  if (!NetworkBigBoss::HasClientCaughtUp() || !Managers::InstExists()) return;
  const Ref<Player> mine = CoopSession::Peer().game().monarch();
  switch (++caughtUpFrames) {
    case 60: mine->steed()->stamina = 0.1f; break;
    case 120:
      mine->steed()->wellFedTimer = mine->steed()->wellFedDuration + 10.f;
      Gallop(true);
      break;
    case 180: Gallop(false); break;
    case 240: mine->Rear(true); break;
    case 330: mine->SetActionState(Player::ActionState::Eat); break;
    case 400: {
      const Ref<Steed> kelpie = FreeKelpie();
      if (!kelpie) break;
      kelpiePrice = kelpie->price;
      kelpieStabled = kelpie->CurrentMode() == SteedMode::Stabled;
      kelpieInWinter = kelpie->damagingAreaPrefab == kelpie->GetComponent<KelpieAbility>()->winterAttackPrefab;
      break;
    }
    case 420: mine->SetTunnelInput(true); break;
    case LastFrame: CoopSession::Leave(); break;
    default: break;
  }
}

// Each peer tells the other what only it knows of a steed: the client its own monarch's breath, sparkles, rearing,
// meals and tunnelled input; the host a free steed's stable price and winter form.
TEST(CoopMountState, EachPeerSeesWhatTheOtherDoesWithItsSteeds) {
  HostNotes();  // one folder for both peers, made before they part
  CoopSession coop(SessionPort,
                   {.options = IdleIn("host"), .onFrame = &HostWatches, .verdict = [](const Report& report) {
                      std::ofstream(HostNotes()) << shown.puff << " " << shown.sparkles << " " << shown.rear << " "
                                                 << shown.meal << " " << shown.tunnel << "\n";
                      return report.faults == 0 ? 0 : 1;
                    }});
  coop.Join(IdleIn("client"), &ClientActs);
  const int host = coop.HostStatus();
  ROAD_SKIPS_IF_BLOCKED(coop.road);

  EXPECT_EQ(host, 0) << "the host logged a fault";
  ASSERT_GE(caughtUpFrames, LastFrame) << "the client did not play long enough";
  Shown hosts;
  ASSERT_TRUE(std::ifstream(HostNotes()) >> hosts.puff >> hosts.sparkles >> hosts.rear >> hosts.meal >> hosts.tunnel);
  EXPECT_TRUE(hosts.puff) << "the host saw no breath";
  EXPECT_TRUE(hosts.sparkles) << "the host saw no sparkles";
  EXPECT_TRUE(hosts.rear) << "the host saw no rearing";
  EXPECT_TRUE(hosts.meal) << "the host saw no meal";
  EXPECT_TRUE(hosts.tunnel) << "the host did not learn of the tunnelled input";

  EXPECT_EQ(kelpiePrice, StablePrice) << "the client did not learn of the stable's price";
  EXPECT_TRUE(kelpieStabled);
  EXPECT_TRUE(kelpieInWinter) << "the client's kelpie kept its summer form";
  ROAD_ENDS(coop.road);
}

}  // namespace
