#include <fstream>

#include "common/scene/managers.h"
#include "economy/payable_upgrade.h"
#include "engine/input/input.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "playtest/playtest.h"
#include "realm/dominion.h"
#include "scenarios/long/coop_session.h"
#include "units/wallet/wallet.h"

namespace {

constexpr uint16_t SessionPort = 38412;
constexpr int Price = 3;
constexpr int Purse = 10;

// Both peers stand still, so that only the client's monarch pays, for 0.6 days at most: each peer stops once its
// part is done.
Playtest::Options IdleIn(const std::string& folder) { return CoopPeer(folder, "idle", 5, 0.6f); }

std::string HostNotes() { return TestFolder() + "/host_upgrade.txt"; }

int caughtUpFrames = 0;
Ref<PayableUpgrade> target;
Ref<SceneObject> successor;

void NoteSuccessor(Ref<SceneObject> made) { successor = made; }

std::string Describe(const Ref<SceneObject>& made) {
  if (!made) return "none";
  int id = NetworkPostbox::GetNetID(made, CRPCType::SemiStatic);
  if (id == -1) id = NetworkPostbox::GetNetID(made, CRPCType::Dynamic);
  return Format("{0} {1}", id, made->name());
}

// Both peers pick the same upgrade, the networked one nearest the camp, and ask 3 coins for it.
bool PickTarget() {
  if (target || !Managers::InstExists() || !NetworkBigBoss::HasClientCaughtUp()) return bool(target);
  for (const Ref<PayableUpgrade>& upgrade : Scenes::FindComponents<PayableUpgrade>()) {
    if (upgrade->netID() != -1 && (!target || std::abs(upgrade->x()) < std::abs(target->x()))) target = upgrade;
  }
  if (!target) return false;
  target->price = Price;
  target->OnPayableUpgraded.Subscribe(&NoteSuccessor);
  return true;
}

// The host refuses the client's first payment, as when the upgrade has just become unpayable there, and accepts the
// second.
bool litTheFire = false;
void HostJudges() {
  // The fire is lit before the client comes, which opens the camp's upgrades.
  if (!litTheFire && CoopSession::Peer().game().isPlaying()) {
    litTheFire = true;
    CoopSession::LightTheFire();
  }
  if (caughtUpFrames > 0 && !NetworkBigBoss::IsClientPresent()) return Application::Quit();
  if (!PickTarget()) return;
  switch (++caughtUpFrames) {
    case 1: target->forceBlockPayment = true; break;
    case 900: target->forceBlockPayment = false; break;
    default: break;
  }
}

int purseAtPay = Purse;  ///< The guide may have topped the purse up meanwhile.
int lowestBeforeDenial = Purse;
int coinsAfterDenial = -1;
bool blockedAfterDenial = true;
bool payableAfterDenial = false;
std::string clientSuccessor;

// Fed past the driver, whose idle player lets go of every key it holds.
void HoldPay(bool held) { Input::Feed::Key(KeyCode::S, held); }

// The client's monarch pays twice: once while the host refuses, and once after.
void ClientPays() {
  if (!PickTarget()) return;
  const Ref<Player> mine = CoopSession::Peer().game().monarch();
  switch (++caughtUpFrames) {
    case 60:
    case 1200:
      CoopSession::Peer().game().Teleport(target->PlayerPayPoint());
      CoopSession::Peer().game().SetCoins(Purse);
      break;
    case 90:
      purseAtPay = lowestBeforeDenial = mine->wallet()->coins();
      HoldPay(true);
      break;
    case 1230: HoldPay(true); break;
    case 600:
      coinsAfterDenial = mine->wallet()->coins();
      blockedAfterDenial = target->forceBlockPayment;
      payableAfterDenial = target->CanPay(mine);
      break;
    case 1800: clientSuccessor = Describe(successor); break;
    case 1830: CoopSession::Leave(); break;
    default: break;
  }
  if (caughtUpFrames > 90 && caughtUpFrames < 600)
    lowestBeforeDenial = std::min(lowestBeforeDenial, mine->wallet()->coins());
  if (caughtUpFrames > 90 && caughtUpFrames < 600 && mine->wallet()->coins() <= purseAtPay - Price) HoldPay(false);
  if (caughtUpFrames > 1230 && successor) HoldPay(false);
}

// A client pays for an upgrade. The host first refuses, and the client gets its coins back and can pay again; then
// it accepts, and the upgrade appears on both peers under one net id.
TEST(CoopPayments, AClientsDeniedPaymentIsRefundedAndItsUpgradeAppearsOnBothPeersUnderOneId) {
  HostNotes();  // one folder for both peers, made before they part
  CoopSession coop(SessionPort,
                   {.options = IdleIn("host"), .onFrame = &HostJudges, .verdict = [](const Report& report) {
                      std::ofstream(HostNotes()) << Describe(successor) << "\n";
                      return report.faults == 0 ? 0 : 1;
                    }});
  coop.Join(IdleIn("client"), &ClientPays);
  const int host = coop.HostStatus();
  ROAD_SKIPS_IF_BLOCKED(coop.road);

  EXPECT_EQ(host, 0) << "the host logged a fault";
  ASSERT_GE(caughtUpFrames, 1830) << "the client did not play long enough";
  EXPECT_EQ(lowestBeforeDenial, purseAtPay - Price) << "the client did not pay";
  EXPECT_EQ(coinsAfterDenial, purseAtPay) << "the denied coins were not given back";
  EXPECT_FALSE(blockedAfterDenial) << "the denial left the upgrade blocked";
  EXPECT_TRUE(payableAfterDenial);

  std::string hosts;
  std::getline(std::ifstream(HostNotes()), hosts);
  EXPECT_NE(clientSuccessor, "none") << "the client's upgrade did not happen on the client";
  EXPECT_NE(clientSuccessor.rfind("-1 ", 0), 0u) << "the client's upgrade has no net id";
  EXPECT_EQ(clientSuccessor, hosts) << "the peers' upgrades differ";
  ROAD_ENDS(coop.road);
}

}  // namespace
