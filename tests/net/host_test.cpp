#include <random>

#include "common/scene/build_info.h"
#include "common/scene/managers.h"
#include "engine/os/gzip.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "net/raw_peer.h"
#include "net/static_calls.h"
#include "net/transport/engine_net_router.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "support/scenario.h"

namespace {

using enum NetworkMessageCodes;
using Kind = Transport::Notice::Kind;

// The game on its first island, hosting on a port of its own.
struct HostedGame : Scenario {
  HostedGame() {
    EngineNetRouter::port = 0;
    if (!NetworkBigBoss::engineNetRouter()->StartHostingCore()) throw std::runtime_error("The game cannot host");
  }
  uint16_t port() const { return static_cast<uint16_t>(NetworkBigBoss::engineNetRouter()->hostingPort()); }
  bool hasClient() const { return NetworkBigBoss::IsClientPresent(); }
};

// How long after its LEAVE_NOW the peer was let go.
std::optional<double> SecondsToDisconnection(RawPeer& peer) {
  const double start = Time::realTimeAsDouble();
  if (!peer.Await(Kind::Disconnected, {}, 10.f)) return std::nullopt;
  return Time::realTimeAsDouble() - start;
}

TEST(CoopHost, RefusesAThirdPlayerAWrongRevisionAndAJoinWhileBusy) {
  HostedGame game;
  RawPeer first(game);
  ASSERT_TRUE(first.Connect(game.port()));
  first.Handshake(BuildInfo::revision);
  ASSERT_TRUE(first.AwaitMessage(INITIAL_CONNECT_CLIENT_HANDSHAKE_ACK));

  RawPeer third(game);
  ASSERT_TRUE(third.Connect(game.port()));
  const auto full = third.AwaitMessage(LEAVE_NOW);
  ASSERT_TRUE(full);
  EXPECT_EQ(ReasonOf(*full), 1);
  EXPECT_THAT(SecondsToDisconnection(third), testing::Optional(testing::AllOf(testing::Ge(4.9), testing::Le(5.5))));
  EXPECT_TRUE(game.hasClient());

  first.transport.Disconnect(first.connection);
  ASSERT_TRUE(RunUntil([&] { return !game.hasClient(); }));
  RawPeer older(game);
  ASSERT_TRUE(older.Connect(game.port()));
  older.Handshake(BuildInfo::revision - 1);
  const auto wrong = older.AwaitMessage(LEAVE_NOW);
  ASSERT_TRUE(wrong);
  EXPECT_EQ(ReasonOf(*wrong), 2);
  // Nothing that it says after the refusal is heard.
  older.Send(WORLD_SYNC_TRANSMISSION_REQUEST);
  EXPECT_THAT(SecondsToDisconnection(older), testing::Optional(testing::AllOf(testing::Ge(4.9), testing::Le(5.5))));
  EXPECT_FALSE(older.HasReceived(WORLD_SYNC_TRANSMISSION));

  NetworkBigBoss::Instance()->joinAvailable = false;
  RawPeer early(game);
  ASSERT_TRUE(early.Connect(game.port()));
  const auto busy = early.AwaitMessage(LEAVE_NOW);
  ASSERT_TRUE(busy);
  EXPECT_EQ(ReasonOf(*busy), 0);
}

TEST(CoopHost, StandsStillWhileTheIslandTravelsAndSetsPlayerTwoByPlayerOne) {
  HostedGame game;
  const Ref<Managers> managers = game.managers();
  RawPeer client(game);
  ASSERT_TRUE(client.Connect(game.port()));
  client.Handshake(BuildInfo::revision);
  ASSERT_TRUE(client.AwaitMessage(NOTIFY_CURRENT_BIOME));
  const float clock = managers->director->currentTime();

  client.Send(WORLD_SYNC_TRANSMISSION_REQUEST);
  Bytes island;
  for (int total = 1; std::ssize(island) < total;) {
    const auto chunk = client.AwaitMessage(WORLD_SYNC_TRANSMISSION);
    ASSERT_TRUE(chunk);
    const auto message = Deserialize<WorldSyncMessage>(chunk->body);
    total = message.dataTotalNumBytes;
    EXPECT_EQ(message.dataStartIndex, std::ssize(island));
    EXPECT_EQ(message.dataNumBytes, std::min(10000, total - message.dataStartIndex));
    island.insert(island.end(), message.data.begin(), message.data.end());
    EXPECT_EQ(Time::timeScale(), 0.f);
    if (std::ssize(island) < total) client.Send(WORLD_SYNC_TRANSMISSION_NEXT);
  }
  EXPECT_GT(island.size(), 10000u) << "The island came in one chunk";
  EXPECT_FALSE(Gzip::Decompress(island, 512 << 20).empty());
  EXPECT_EQ(managers->director->currentTime(), clock);

  client.Send(INITIAL_CONNECT_CATCHUP_REQUEST);
  ASSERT_TRUE(client.AwaitMessage(INITIAL_CRPC_CATCHUP_COMPLETE));
  EXPECT_TRUE(client.HasReceived(WORLD_DATE_UPDATE));
  const Ref<Player> one = managers->dominion->playerOne, two = managers->dominion->playerTwo;
  ASSERT_TRUE(two->activeInHierarchy());
  EXPECT_FLOAT_EQ(two->x(), one->x() + Mathf::Sign(managers->dominion->campfirePosition - one->x()));
  client.SendStatic(StaticCalls::ClientCatchupComplete.code);
  client.Idle(2.f);
  EXPECT_EQ(Time::timeScale(), 1.f);
  EXPECT_GT(managers->director->currentTime(), clock);
}

TEST(CoopHost, LetsASilentPeerGoAndPlaysOn) {
  HostedGame game;
  RawPeer silent(game);
  ASSERT_TRUE(silent.Connect(game.port()));
  const double start = Time::realTimeAsDouble();
  ASSERT_TRUE(silent.Await(Kind::Disconnected, {}, 15.f));
  EXPECT_NEAR(Time::realTimeAsDouble() - start, 10.0, 0.5);
  EXPECT_TRUE(RunUntil([&] { return !game.hasClient(); }, 1.f));
  EXPECT_TRUE(game.RunUntilPlaying(10.f));
  const float clock = game.managers()->director->currentTime();
  game.Run(2.f);
  EXPECT_GT(game.managers()->director->currentTime(), clock);
}

// It may say anything: calls that only a host makes, and bodies of any bytes under every code.
TEST(CoopHost, ABadPeerCannotEndTheReignOrStopTheGame) {
  HostedGame game;
  const int reign = CampaignSaveData::current()->reign;
  RawPeer bad(game);
  ASSERT_TRUE(bad.Connect(game.port()));
  bad.Handshake(BuildInfo::revision);
  ASSERT_TRUE(bad.AwaitMessage(NOTIFY_CURRENT_BIOME));
  LogCapture log;
  for (const auto& call : {StaticCalls::Lose.code, StaticCalls::SailAway.code, StaticCalls::TimeUp.code,
                           StaticCalls::LandChange.code, StaticCalls::DespawnPseudodyn.code})
    bad.SendStatic(call, Bytes(4, 0));
  bad.SendStatic(StaticCalls::GreedDefeat.code, Bytes(48, 1));
  std::mt19937 dice(7);
  for (int message = 0; message < 300; ++message) {
    Bytes body(dice() % 64);
    for (uint8_t& byte : body) byte = static_cast<uint8_t>(dice());
    const uint16_t code =
        message % 3 == 0 ? static_cast<uint16_t>(dice()) : static_cast<uint16_t>(3000 + dice() % 1100);
    bad.Send(NetworkMessageCodes(code), body);
  }
  bad.Idle(3.f);

  EXPECT_GE(log.Count("that peer may not send it"), 6);
  EXPECT_TRUE(game.hasClient());
  EXPECT_TRUE(game.managers()->dominion->playerOne->hasCrown);
  EXPECT_EQ(CampaignSaveData::current()->reign, reign);
  EXPECT_EQ(game.state(), GameState::Playing);
  bad.transport.Disconnect(bad.connection);
  EXPECT_TRUE(game.RunUntilPlaying(20.f));
}

}  // namespace
