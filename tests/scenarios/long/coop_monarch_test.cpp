#include <fstream>

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "economy/hermits/hermit.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "playtest/playtest.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "scenarios/long/coop_session.h"
#include "units/damageable.h"
#include "world/world.h"

namespace {

constexpr uint16_t SessionPort = 38420;
constexpr int Purse = 5;

// 0.6 days at most: each peer stops once its part is done.
Playtest::Options IdleIn(const std::string& folder) { return CoopPeer(folder, "idle", 8, 0.6f); }

std::string HostNotes() { return TestFolder() + "/host_purse.txt"; }

int caughtUpFrames = 0;
Ref<Player> Partner() { return Managers::Inst()->dominion->playerTwo; }

// The host seats a hermit behind the client's monarch, and a troll's blow then costs the monarch that hermit.
int coinsBeforeHit = -1, coinsAfterHit = -1;
bool hadPassenger = false, lostPassenger = false;
void HostHits() {
  if (caughtUpFrames > 0 && !NetworkBigBoss::IsClientPresent()) return Application::Quit();
  if (!NetworkBigBoss::HasClientCaughtUp()) return;
  const Ref<Player> partner = Partner();
  switch (++caughtUpFrames) {
    case 120: {
      const Ref<Managers> managers = Managers::Inst();
      const Ref<Hermit> hermit = Pool::SpawnOrInstantiate(managers->holder->hermits.at(0), {partner->x(), 1.f, 0.f},
                                                          0.f, managers->world->gameLayer);
      partner->PickUpPassenger(hermit, false);
      break;
    }
    case 180:
      hadPassenger = bool(partner->passenger);
      coinsBeforeHit = partner->coins();
      partner->damageable->ReceiveDamage(1, nullptr, DamageSource::Troll);
      break;
    case 300:
      lostPassenger = !partner->passenger;
      coinsAfterHit = partner->coins();
      break;
    default: break;
  }
}

// The client fills its own monarch's purse, and looks at it before and after the blow.
int clientBefore = -1, clientAfter = -1;
void ClientCounts() {
  if (!NetworkBigBoss::HasClientCaughtUp() || !Managers::InstExists()) return;
  switch (++caughtUpFrames) {
    case 30: CoopSession::Peer().game().SetCoins(Purse); break;
    case 150: clientBefore = Partner()->coins(); break;
    case 420: clientAfter = Partner()->coins(); break;
    case 480:
      NetworkBigBoss::Instance()->Disconnect();
      Application::Quit();
      break;
    default: break;
  }
}

// A blow that costs the client's monarch its passenger costs neither peer's copy of its purse a coin.
TEST(CoopMonarch, AHitThatCostsThePassengerLeavesBothPeersPursesAlone) {
  HostNotes();  // one folder for both peers, made before they part
  CoopSession coop(SessionPort, {.options = IdleIn("host"), .onFrame = &HostHits, .verdict = [](const Report& report) {
                                   std::ofstream(HostNotes()) << hadPassenger << " " << lostPassenger << " "
                                                              << coinsBeforeHit << " " << coinsAfterHit << "\n";
                                   return report.faults == 0 ? 0 : 1;
                                 }});
  coop.Join(IdleIn("client"), &ClientCounts);
  const int host = coop.HostStatus();
  ROAD_SKIPS_IF_BLOCKED(coop.road);

  EXPECT_EQ(host, 0) << "the host logged a fault";
  ASSERT_GE(caughtUpFrames, 480) << "the client did not play long enough";
  bool hostHad = false, hostLost = false;
  int hostBefore = -1, hostAfter = -1;
  std::ifstream(HostNotes()) >> hostHad >> hostLost >> hostBefore >> hostAfter;
  EXPECT_TRUE(hostHad) << "the hermit did not get on";
  EXPECT_TRUE(hostLost) << "the blow did not cost the hermit";
  EXPECT_EQ(hostBefore, Purse) << "the host did not learn of the client's purse";
  EXPECT_EQ(hostAfter, Purse) << "the host's copy of the purse paid for the blow";
  EXPECT_EQ(clientBefore, Purse);
  EXPECT_EQ(clientAfter, Purse) << "the client's purse paid for the blow";
  ROAD_ENDS(coop.road);
}

}  // namespace
