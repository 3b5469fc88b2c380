#include <random>

#include "buildings/siege/ballista.h"
#include "citizens/character.h"
#include "common/scene/build_info.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "economy/payable_upgrade.h"
#include "engine/audio/audio_source.h"
#include "engine/canvas/text.h"
#include "engine/os/device.h"
#include "engine/os/gzip.h"
#include "engine/render/sprite_renderer.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "net/byte_buffer.h"
#include "net/crpc_header.h"
#include "net/fixed_net_ids.h"
#include "net/network_big_boss.h"
#include "net/network_compression.h"
#include "net/network_postbox.h"
#include "net/raw_peer.h"
#include "net/static_calls.h"
#include "net/sync/position_sync.h"
#include "net/sync/unit_slot_syncer.h"
#include "net/transport/engine_net_router.h"
#include "net/transport/messages.h"
#include "net/wire_call.h"
#include "platform/playstation/ps4_session_manager.h"
#include "platform/rich_presence.h"
#include "platform/steam_platform_manager.h"
#include "powers/abilities/kageru_ruler_ability.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/clock/day.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "services/audio/audio_emitter.h"
#include "services/audio/audio_manager.h"
#include "services/audio/audio_pool.h"
#include "services/audio/audio_tables.h"
#include "support/scenario.h"
#include "support/testing.h"
#include "ui/menu/menu.h"
#include "units/droppables/coin.h"
#include "units/wallet/wallet.h"
#include "world/nature/grass.h"
#include "world/world.h"

namespace {

using enum NetworkMessageCodes;
using Kind = Transport::Notice::Kind;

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

// The game's real time of each call that arrived, by function, for the object with that id.
std::map<int, std::vector<float>> CallsTo(int objectID, const std::vector<std::pair<float, Transport::Notice>>& log) {
  std::map<int, std::vector<float>> calls;
  for (const auto& [time, notice] : log) {
    if (notice.messageId != ToBits(WORLD_DYNAMIC_CRPC)) continue;
    const auto call = Deserialize<CRPCMessage>(notice.body);
    if (call.targetObjectID == objectID) calls[call.targetFunctionID].push_back(time);
  }
  return calls;
}

float ShortestGap(const std::vector<float>& times) {
  float shortest = INFINITY;
  for (size_t index = 1; index < times.size(); ++index) shortest = std::min(shortest, times[index] - times[index - 1]);
  return shortest;
}

TEST(CoopHost, SendsTheMonarchsMovesAtMostTenTimesASecondAndItsClockTwice) {
  HostedGame game;
  RawPeer client(game);
  ASSERT_TRUE(client.Join(game.port()));
  client.Idle(1.f);

  // What arrives, with the time it came, while player one rides, stands, and turns about.
  std::vector<std::pair<float, Transport::Notice>> log;
  const auto play = [&](int direction, float seconds) {
    game.Steer(direction);
    for (const double until = Time::realTimeAsDouble() + static_cast<double>(seconds);
         Time::realTimeAsDouble() < until;) {
      const size_t before = client.received.size();
      client.Idle(0.f);
      for (size_t index = before; index < client.received.size(); ++index)
        log.emplace_back(Time::realTime(), client.received[index]);
      game.Frame();
    }
  };
  play(1, 3.f);
  const size_t whileRiding = log.size();
  play(0, 2.f);
  const float stoodStill = Time::realTime();  // for a second at least, once the steed has come to a halt
  play(-1, 0.05f);
  play(0, 1.f);

  const auto calls = CallsTo(FixedNetIds::Player1ID, log);
  // Position goes with every move: the call that came most often while riding.
  const auto position = std::ranges::max_element(calls, {}, [&](const auto& call) {
    return std::ranges::count_if(call.second, [&](float time) { return time < log[whileRiding - 1].first; });
  });
  ASSERT_NE(position, calls.end());
  const std::vector<float>& sent = position->second;
  EXPECT_GE(sent.size(), 15u);
  EXPECT_GE(ShortestGap(sent), 0.1f - 1e-4f);
  // Standing still sends nothing; the turn is sent although it moves little.
  const auto between = [&](float from, float to) {
    return std::ranges::count_if(sent, [&](float time) { return time > from && time <= to; });
  };
  EXPECT_EQ(between(stoodStill - 1.f, stoodStill), 0);
  EXPECT_GE(between(stoodStill, INFINITY), 1) << "the turn was not sent";

  std::vector<float> clock;
  for (const auto& [time, notice] : log) {
    if (notice.messageId == ToBits(STATIC_ROOT_RPC) &&
        Deserialize<StaticRPCMessage>(notice.body).rpcCode == StaticCalls::HostTime.code)
      clock.push_back(time);
  }
  ASSERT_GE(clock.size(), 10u);
  EXPECT_NEAR(ShortestGap(clock), 0.5f, 0.02f);
  EXPECT_NEAR((clock.back() - clock.front()) / static_cast<float>(clock.size() - 1), 0.5f, 0.05f);
}

TEST(CoopHost, TellsTheClientWhichIslandsAreSecuredAndHearsItsSyncedSounds) {
  HostedGame game;
  RawPeer client(game);
  ASSERT_TRUE(client.Join(game.port()));
  const auto map = client.AwaitStatic(StaticCalls::MapSync.code);
  ASSERT_TRUE(map);
  Deserialize<StaticRPCMessage>(map->body);  // its arguments are now the buffer's to read
  const CampaignSaveData& campaign = *CampaignSaveData::current();
  EXPECT_EQ(ByteBuffer::ReadInt(), campaign.currentLand);
  EXPECT_EQ(ByteBuffer::ReadInt(), campaign.furthestUnlockedLand);
  ASSERT_EQ(ByteBuffer::ReadInt(), campaign.MaxIslands());
  for (int land = 0; land < campaign.MaxIslands(); ++land) EXPECT_FALSE(ByteBuffer::ReadBool()) << "land " << land;

  // The game's own table has no sound in it yet; any sound shows the way.
  auto& emitters = game.managers()->audioManager->syncedEmittersData->emitters;
  if (emitters.empty()) emitters.push_back(Content::Load<AudioEmitter>("Audio/Monarch/Hoof"));
  // Within earshot of the host's listener.
  const Vector3 where = AudioPool::ListenerTransform()->position() + Vector3(0.5f, 0.f, 0.f);
  const auto playingThere = [&] {
    return std::ranges::count_if(Scenes::FindComponents<AudioEmitter>(), [&](const Ref<AudioEmitter>& sound) {
      return sound->isPlaying() && std::abs(sound->x() - where.x) < 0.01f;
    });
  };
  EXPECT_EQ(playingThere(), 0);
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(0, where, 0);
  client.SendStatic(StaticCalls::AudioPlay.code, ByteBuffer::Written());
  client.Idle(0.05f);
  EXPECT_EQ(playingThere(), 1);
}

// The client takes days only in an unbroken row: a day whose kind is in none of the lists still reaches it, coded as
// nowhere, so that it queues that day's colours and every later day.
TEST(CoopHost, TellsTheClientOfADayWhoseKindIsInNoList) {
  HostedGame game;
  RawPeer client(game);
  ASSERT_TRUE(client.Join(game.port()));
  Content::Define("Tests/Days/Unlisted",
                  "{type: Day, seasonOptions: [Spring, Summer, Autumn, Winter], "
                  "weatherOptions: [Clear]}");
  Director& clock = *game.managers()->director;
  clock.forceDay = Content::Load<Day>("Tests/Days/Unlisted");
  const LogCapture log;
  const size_t before = client.received.size();
  clock.ResetLastDayAdded();
  client.Idle(0.5f);

  std::vector<std::pair<int, int>> days;  // day and lookup type
  for (size_t index = before; index < client.received.size(); ++index) {
    const auto& notice = client.received[index];
    if (notice.kind != Kind::Message || notice.messageId != ToBits(STATIC_ROOT_RPC) ||
        Deserialize<StaticRPCMessage>(notice.body).rpcCode != StaticCalls::DaySelection.code)
      continue;
    const int day = ByteBuffer::ReadInt();
    days.emplace_back(day, ByteBuffer::ReadByte());
  }
  ASSERT_EQ(days.size(), 10u) << "ten days at once";
  for (size_t index = 1; index < days.size(); ++index) EXPECT_EQ(days[index].first, days[index - 1].first + 1);
  EXPECT_EQ(days.back().second, 255) << "a forced day is in no list";
  EXPECT_TRUE(log.Contains("Couldn't find day"));
}

// Soldiers' arrows come from a pool that both peers share, so that the client sees each shot fly.
TEST(CoopHost, TellsTheClientOfEveryArrowFromItsPool) {
  HostedGame game;
  RawPeer client(game);
  ASSERT_TRUE(client.Join(game.port()));
  const size_t before = client.received.size();
  const Ref<SceneObject> arrow = game.Spawn("Prefabs/Objects/Arrow", game.monarch()->x() + 2.f);
  client.Idle(0.1f);

  std::vector<PoolSpawn> spawns;
  for (size_t index = before; index < client.received.size(); ++index) {
    if (client.received[index].messageId == ToBits(WORLD_POOL_SPAWN))
      spawns.push_back(Deserialize<PoolSpawnMessage>(client.received[index].body));
  }
  ASSERT_EQ(spawns.size(), 1u);
  EXPECT_EQ(spawns[0].poolID, 593);
  EXPECT_EQ(spawns[0].dynSyncID, NetworkPostbox::GetNetID(arrow));
  EXPECT_GE(spawns[0].dynSyncID, NetworkPostbox::FirstCountedID);
  EXPECT_NEAR(spawns[0].posX, arrow->x(), 0.01f);
}

// A ballista on a tower holds its bolt in its groove until it flies. The client is told where the bolt lies, by the
// tower's net id and the way down to the groove, and that it is free again once it is loosed.
TEST(CoopHost, TellsTheClientWhereABallistaHoldsItsBolt) {
  HostedGame game;
  RawPeer client(game);
  ASSERT_TRUE(client.Join(game.port()));
  const Ref<SceneObject> tower =
      game.Spawn("Prefabs/Buildings and Interactive/TowerBallista", game.monarch()->x() + 3.f);
  const CRPCHeaderRef header = NetworkPostbox::RegisterObject(tower, CRPCType::SemiStatic);  // as its upgrade does
  ASSERT_TRUE(header);
  const Ref<SceneObject> ballista = tower->FindChild("Ballista");
  EXPECT_EQ(ballista->GetComponent<Ballista>()->parentHeaderRef, header) << "its aim and winding reach the client";

  const Ref<SceneObject> groove = ballista->FindChild("Body/Groove");
  const size_t before = client.received.size();
  const Ref<SceneObject> bolt = Pool::SpawnOrInstantiateGO(Content::Load<SceneObject>("Prefabs/Objects/Bolt"), {});
  bolt->SetParent(groove, false);  // as the ballista loads it
  client.Idle(0.2f);
  bolt->SetParent(game.managers()->world->gameLayer);  // as it flies
  client.Idle(0.2f);

  // Each parent that the client was told of, as the tower's net id and the sibling indices down from it.
  std::vector<std::pair<int, std::vector<int>>> told;
  for (size_t index = before; index < client.received.size(); ++index) {
    const Transport::Notice& notice = client.received[index];
    if (notice.messageId != ToBits(WORLD_DYNAMIC_CRPC)) continue;
    if (Deserialize<CRPCMessage>(notice.body).targetObjectID != NetworkPostbox::GetNetID(bolt)) continue;
    auto& [id, path] = told.emplace_back(ByteBuffer::ReadInt(), std::vector<int>{});
    if (ByteBuffer::ReadBool() || id == -1) continue;  // dynamic, or free
    for (int step = ByteBuffer::ReadInt(); step != -1; step = ByteBuffer::ReadInt()) path.push_back(step);
  }
  const std::vector<int> down{ballista->siblingIndex(), groove->parent()->siblingIndex(), groove->siblingIndex()};
  EXPECT_THAT(told, testing::ElementsAre(std::pair(header->netID, down), std::pair(-1, std::vector<int>{})));
}

// The host loses its crown: its client is told, and follows it to the next island on the same connection.
TEST(CoopHost, TakesItsClientAlongToTheNextIslandWhenItLoses) {
  HostedGame game;
  RawPeer client(game);
  ASSERT_TRUE(client.Join(game.port()));
  client.eachFrame = [&] {
    if (!game.isPlaying()) game.PressOnTowardsPlay();
  };
  const int reign = CampaignSaveData::current()->reign;
  const size_t before = client.received.size();
  game.managers()->game->Lose();

  ASSERT_TRUE(client.AwaitStatic(StaticCalls::Lose.code, 60.f));
  ASSERT_TRUE(client.AwaitMessage(NOTIFY_LAND_CHANGED, 300.f));
  EXPECT_TRUE(
      std::any_of(client.received.begin() + std::ptrdiff_t(before), client.received.end(),
                  [](const Transport::Notice& notice) { return notice.messageId == ToBits(NOTIFY_CURRENT_BIOME); }))
      << "the new island's biome was not told";
  ASSERT_TRUE(client.TakeIsland());
  EXPECT_GT(CampaignSaveData::current()->reign, reign);
  EXPECT_TRUE(game.hasClient());
  EXPECT_FALSE(std::ranges::any_of(client.received, [](const Transport::Notice& notice) {
    return notice.kind == Transport::Notice::Kind::Disconnected;
  }));
  EXPECT_TRUE(game.RunUntilPlaying(60.f));
}

// It may say anything: calls that only a host makes, and bodies of any bytes under every code.
// A client asks to pay only for its own monarch, player two; a pay call that names player one buys nothing.
TEST(CoopHost, RefusesAPaymentThatAClientAsksInPlayerOnesName) {
  HostedGame game;
  RawPeer client(game);
  ASSERT_TRUE(client.Join(game.port()));
  const Ref<PayableUpgrade> campfire = game.Nearest<PayableUpgrade>(0.f);
  ASSERT_TRUE(campfire);
  const CRPCHeaderRef header = NetworkPostbox::GetHeaderFromObject(campfire->object());
  ASSERT_TRUE(header);
  LogCapture log;
  constexpr int PayCall = 0;  // a payable's own two calls come first
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(0, -1, -1, uint8_t(Payable::PayRpcState::Pending));
  const bool semiStatic = header->headerType == CRPCType::SemiStatic;
  client.Send(semiStatic ? WORLD_SEMISTATIC_CRPC : WORLD_DYNAMIC_CRPC, Serialize(CRPCMessage{header->netID, PayCall}));
  client.Idle(1.f);
  EXPECT_TRUE(log.Contains("Denying client (player 1) payment for"));
  EXPECT_TRUE(campfire) << "the camp was built for it";
}

// The calls that only a host makes are dropped whole when the client makes them: it can neither show a figure in the
// host's fire tower, grow the host's grass, make the host's citizen glow nor bring a boar group into the host's world.
TEST(CoopHost, TakesNoCallFromItsClientThatOnlyAHostMakes) {
  HostedGame game;
  RawPeer client(game);
  ASSERT_TRUE(client.Join(game.port()));
  const float x = game.monarch()->x();
  const Ref<SceneObject> tower = game.Spawn("Prefabs/Buildings and Interactive/OilFireTower", x + 10.f);
  const Ref<Grass> grass = game.Spawn("Prefabs/Environment/Grass", x + 6.f)->GetComponent<Grass>();
  const Ref<Character> peasant = game.Spawn("Prefabs/Characters/Peasant", x + 4.f)->GetComponent<Character>();
  for (const Ref<SceneObject>& object : {tower, grass->object(), peasant->object()}) {
    if (!NetworkPostbox::GetHeaderFromObject(object, true)) NetworkPostbox::RegisterObject(object, CRPCType::Dynamic);
  }
  client.Idle(0.3f);
  const Ref<SpriteRenderer> figure = tower->FindChild("FakeArcher")->GetComponent<SpriteRenderer>();
  const Ref<SpriteRendererFX> glow = peasant->GetComponent<SpriteRendererFX>();
  const int stage = grass->stage();
  ASSERT_FALSE(figure->enabled());
  ASSERT_EQ(glow->overlayAlpha(), 0.f);

  const LogCapture log;
  const auto send = [&](const IRPCable& component, size_t call, const auto& write) {
    const CRPCHeaderRef header = component.parentHeaderRef;
    ASSERT_TRUE(header);
    ByteBuffer::PrepWriteBuffer();
    write();
    const int function = component.GetOverwriteIndeces().at(call);
    client.Send(header->headerType == CRPCType::SemiStatic ? WORLD_SEMISTATIC_CRPC : WORLD_DYNAMIC_CRPC,
                Serialize(CRPCMessage{header->netID, function}));
  };
  send(*tower->GetComponent<UnitSlotSyncer>(), 0, [] { ByteBuffer::Write(uint8_t(0), true); });
  send(*grass, 0, [&] { ByteBuffer::Write(int16_t(stage + 2)); });
  send(*peasant, 1, [] { ByteBuffer::Write(3.f); });  // after its colours
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(Vector3(x + 12.f, 0.f, 0.f));
  client.SendStatic(StaticCalls::SpawnBoarBush.code, ByteBuffer::Finalise());
  client.Idle(0.5f);

  EXPECT_EQ(log.Count("That peer may not send this call"), 3);
  EXPECT_TRUE(log.Contains("Dropped static call 1014"));
  EXPECT_FALSE(figure->enabled());
  EXPECT_NE(grass->stage(), stage + 2);
  EXPECT_EQ(glow->overlayAlpha(), 0.f);
  EXPECT_FALSE(game.managers()->world->boarSpawnGroup);
}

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

// A steed turns its thicket after the pool has told the client of it: the client is told the turn, so that its copy
// does not face the other way.
TEST(CoopHost, TellsTheClientWhichWayTheThicketFaces) {
  HostedGame game;
  RawPeer client(game);
  ASSERT_TRUE(client.Join(game.port()));
  const Ref<SceneObject> thicket =
      Pool::SpawnOrInstantiateGO(Content::Load<SceneObject>("Prefabs/Buildings and Interactive/Barrier"),
                                 Vector3(game.monarch()->x() + 3.f, 0.f, 0.f));
  const size_t before = client.received.size();
  thicket->setLocalScaleX(-std::abs(thicket->localScale().x));
  client.Idle(0.3f);

  std::vector<int16_t> directions;
  for (size_t index = before; index < client.received.size(); ++index) {
    const Transport::Notice& notice = client.received[index];
    if (notice.messageId != ToBits(WORLD_DYNAMIC_CRPC)) continue;
    const auto call = Deserialize<CRPCMessage>(notice.body);
    if (call.targetObjectID == NetworkPostbox::GetNetID(thicket)) directions.push_back(ByteBuffer::ReadShort());
  }
  EXPECT_THAT(directions, testing::ElementsAre(-1));
}

// A ruler's figure leaves the steed and comes back, as when the monarch rules as another for a while: its power, which
// gave up its net id while it was away, takes it again, and its use still reaches the client.
TEST(CoopHost, ARulersPowerThatComesBackStillReachesTheClient) {
  HostedGame game;
  RawPeer client(game);
  ASSERT_TRUE(client.Join(game.port()));
  const Ref<Player> monarch = game.monarch();
  for (const RulerModel model : {RulerModel::Kageru, RulerModel::Varkon, RulerModel::Kageru}) {
    monarch->setModel(model);
    client.Idle(0.3f);
  }
  const Ref<KageruRulerAbility> kageru = monarch->GetComponentInChildren<KageruRulerAbility>();
  ASSERT_TRUE(kageru && kageru->IsReady());
  EXPECT_EQ(NetworkPostbox::GetObjectFromID(FixedNetIds::P1KageruRulerAbility, CRPCType::Dynamic), kageru->object());

  const size_t before = client.received.size();
  game.Tap(KeyCode::UpArrow);
  client.Idle(0.3f);
  EXPECT_FALSE(kageru->IsReady());
  const auto toldOfThePower = [](const Transport::Notice& notice) {
    return notice.messageId == ToBits(WORLD_DYNAMIC_CRPC) &&
           Deserialize<CRPCMessage>(notice.body).targetObjectID == FixedNetIds::P1KageruRulerAbility;
  };
  EXPECT_TRUE(std::any_of(client.received.begin() + std::ptrdiff_t(before), client.received.end(), toldOfThePower))
      << "the client was not told of the power";
}

// The menu's networking panel asks for the router that is already in use while the open menu holds time still: the
// wait ends at once, and not after a time-out that never passes.
struct RouterSwitch {
  static Routine::Steps Await() {
    co_yield NetworkBigBoss::Instance()->CallChangeToEngineNet(1.f);
    done = true;
  }
  static inline bool done = false;
};

TEST(CoopHost, AskingForTheRouterInUseEndsAtOnceWhileTimeStandsStill) {
  HostedGame game;
  ASSERT_TRUE(NetworkBigBoss::IsEngineNetActive());
  RouterSwitch::done = false;
  Time::setTimeScale(0.f);
  const auto routine = Skein::Create<&RouterSwitch::Await>();
  routine->Start();
  EXPECT_TRUE(RunUntil([] { return RouterSwitch::done; }, 2.f));
  Time::setTimeScale(1.f);
}

// A client may not spawn an object under a fixed id: the host's own player one keeps it.
TEST(CoopHost, TakesNoSpawnOfTheClientUnderAFixedId) {
  HostedGame game;
  RawPeer client(game);
  ASSERT_TRUE(client.Join(game.port()));
  const Ref<SceneObject> playerOne = game.managers()->dominion->playerOne->object();
  ASSERT_EQ(NetworkPostbox::GetObjectFromID(NetworkPostbox::Player1ID, CRPCType::Dynamic), playerOne);
  LogCapture log(LogCapture::ExpectFaults);
  const PoolSpawn spawn{.poolID = 593, .dynSyncID = NetworkPostbox::Player1ID, .posX = game.monarch()->x()};
  client.Send(WORLD_POOL_SPAWN, Serialize(PoolSpawnMessage(spawn)));
  client.Idle(0.3f);
  EXPECT_TRUE(log.Contains("Nothing may be spawned under the id 900"));
  EXPECT_EQ(NetworkPostbox::GetObjectFromID(NetworkPostbox::Player1ID, CRPCType::Dynamic), playerOne);
}

// Asking to host again keeps the session and its client.
TEST(CoopHost, HostingAgainKeepsTheSessionAndItsClient) {
  HostedGame game;
  RawPeer client(game);
  ASSERT_TRUE(client.Join(game.port()));
  const int port = game.port();
  EXPECT_TRUE(NetworkBigBoss::engineNetRouter()->StartHostingCore());
  EXPECT_EQ(game.port(), port);
  client.Idle(0.3f);
  EXPECT_TRUE(game.hasClient());
}

// With the store's override on, hosting opens the store's lobby and shows the partner panel, and then waits for the
// lobby, which starts hosting itself.
TEST(CoopHost, WithTheStoresOverrideHostingWaitsForTheStoresLobby) {
  Scenario game;
  ASSERT_TRUE(SteamPlatformManager::Inst);
  const Ref<EngineNetRouter> router = NetworkBigBoss::engineNetRouter();
  NetworkBigBoss::Instance()->STEAM_OVERRIDE = true;
  const ISkeinReturn<bool>& hosting = router->StartHosting();
  (void)hosting->Start();
  game.Run(0.5f);
  NetworkBigBoss::Instance()->STEAM_OVERRIDE = false;
  EXPECT_FALSE(hosting->completed());
  EXPECT_FALSE(router->IsHost());
  const Ref<SceneObject> panel = Menu::Inst()->FindChild("Main/RemoteUser");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(panel->FindChild("Local")->GetComponent<Text>()->text, "--");
  EXPECT_EQ(panel->FindChild("Remote")->GetComponent<Text>()->text, "--");

  ASSERT_TRUE(router->StartHostingCore());  // as the lobby does once it is open
  game.Frame();
  ASSERT_TRUE(hosting->completed());
  EXPECT_TRUE(hosting->peekReturnValue());
}

// A peer that has joined a game cannot host one, and stays joined.
TEST(CoopHost, AJoinedPeerCannotHost) {
  Scenario game;
  RawPeer host(game);
  ASSERT_TRUE(host.AcceptTheGame());
  const Ref<EngineNetRouter> router = NetworkBigBoss::engineNetRouter();
  LogCapture log(LogCapture::ExpectFaults);
  EXPECT_FALSE(router->StartHostingCore());
  EXPECT_TRUE(log.Contains("Failed to start hosting"));
  host.Idle(0.2f);
  EXPECT_TRUE(router->IsClient());
}

// Two of the host's own coins clash on an id with no client there: the second gets a fresh id and goes on telling
// where it is.
TEST(CoopHost, AClashOfItsOwnObjectsLeavesTheMovedOneSendingItsPosition) {
  HostedGame game;
  const Ref<SceneObject> first = game.Spawn("Prefabs/Objects/Coin", game.monarch()->x() + 2.f);
  const Ref<SceneObject> second = game.Spawn("Prefabs/Objects/Coin", game.monarch()->x() + 3.f);
  const int taken = NetworkPostbox::GetNetID(first);
  ASSERT_GE(taken, NetworkPostbox::FirstCountedID);
  ASSERT_TRUE(second->GetComponent<PositionSync>()->shouldSendSync);
  NetworkPostbox::DeregisterObject(NetworkPostbox::GetHeaderFromDynamicObject(second));

  LogCapture log(LogCapture::ExpectFaults);
  const CRPCHeaderRef moved = NetworkPostbox::RegisterObject(second, taken, CRPCType::Dynamic);
  ASSERT_TRUE(moved);
  EXPECT_NE(moved->netID, taken);
  EXPECT_EQ(NetworkPostbox::GetObjectFromID(taken, CRPCType::Dynamic), first);
  EXPECT_TRUE(second->GetComponent<PositionSync>()->shouldSendSync);
}

// The calls of a position sync, in the order it registers them.
constexpr size_t PositionUpdateCall = 0, HandOverCall = 1, FullPositionCall = 2, RotationCall = 3;

/// The client's call `index` of the object's position sync, its arguments written by `write`.
template <class Write>
void SendSyncCall(RawPeer& client, const Ref<SceneObject>& object, size_t index, const Write& write) {
  const Ref<PositionSync> sync = object->GetComponent<PositionSync>();
  ByteBuffer::PrepWriteBuffer();
  write(*sync);
  const int function = sync->GetOverwriteIndeces().at(index);
  client.Send(WORLD_DYNAMIC_CRPC, Serialize(CRPCMessage{NetworkPostbox::GetNetID(object), function}));
  client.Idle(0.2f);
}

// A host with its client joined, and a coin of the host's by its monarch, whose position the host sends.
struct HostWithItsClient {
  HostedGame game;
  RawPeer client{game};
  const Dominion* realm = nullptr;
  Ref<SceneObject> hostsCoin;

  HostWithItsClient() {
    EXPECT_TRUE(client.Join(game.port()));
    realm = &*game.managers()->dominion;
    hostsCoin = game.Spawn("Prefabs/Objects/Coin", realm->playerOne->x() + 6.f);
  }
};

// A client places only what it moves itself: its word of a full position for the host's monarch, or for a coin that
// the host moves, is dropped whole and the object stays where it is; for the client's own monarch it is taken.
TEST(CoopHost, TakesAFullPositionFromItsClientOnlyForWhatTheClientMoves) {
  HostWithItsClient host;
  RawPeer& client = host.client;
  const Dominion& realm = *host.realm;
  const Ref<SceneObject> coin = host.hostsCoin;
  client.Idle(0.5f);
  const auto told = [&](const Ref<SceneObject>& object, float x) {
    SendSyncCall(client, object, FullPositionCall,
                 [&](const PositionSync&) { ByteBuffer::Write(PackedPosition({x, object->y(), object->z()}), true); });
  };

  for (const Ref<SceneObject>& hosts : {realm.playerOne->object(), coin}) {
    ASSERT_TRUE(hosts->GetComponent<PositionSync>()->shouldSendSync) << hosts->name();
    const float x = hosts->x();
    const LogCapture log;
    told(hosts, x + 20.f);
    EXPECT_TRUE(log.Contains("whose position the host sends")) << hosts->name();
    EXPECT_NEAR(hosts->x(), x, 1.f) << hosts->name();
  }
  const Ref<SceneObject> clients = realm.playerTwo->object();
  ASSERT_FALSE(clients->GetComponent<PositionSync>()->shouldSendSync);
  const float there = clients->x() + 6.f;
  told(clients, there);
  EXPECT_NEAR(clients->x(), there, 0.05f);
}

// A client takes over only what it moves itself: its own monarch, what it spawns (the coin it pays) until the host
// takes it back, and a coin that the host sends into its purse. Its word that it moves the host's monarch, and its turn
// of an object that the host moves, are dropped whole, and the host goes on moving them.
TEST(CoopHost, LetsItsClientTakeOverAndTurnOnlyWhatTheClientMoves) {
  HostWithItsClient host;
  HostedGame& game = host.game;
  RawPeer& client = host.client;
  const Dominion& realm = *host.realm;
  const Ref<SceneObject> hostsCoin = host.hostsCoin;
  const Ref<SceneObject> takenIn = game.Spawn("Prefabs/Objects/Coin", realm.playerOne->x() + 9.f);
  client.Idle(0.5f);
  const auto call = [&](const Ref<SceneObject>& object, size_t index, const auto& write) {
    SendSyncCall(client, object, index, write);
  };
  const auto handOver = [&](const Ref<SceneObject>& object) {
    call(object, HandOverCall, [](const PositionSync&) { ByteBuffer::Write(false); });
  };
  const auto moveTo = [&](const Ref<SceneObject>& object, float x) {
    call(object, PositionUpdateCall, [&](const PositionSync& sync) {
      ByteBuffer::Write(Fraction<800>(x));
      if (sync.fullAccuracyYSync) {
        ByteBuffer::Write(Fraction<PositionSync::Y_POS_DOWNCAST_RANGE>(object->y()));
      } else {
        ByteBuffer::Write(NetworkCompression::DoubleDowncast(object->y(), PositionSync::Y_POS_DOUBLE_DOWNCAST_RANGE));
      }
      if (sync.syncZPos) ByteBuffer::Write(Fraction<4>(object->z()));
      ByteBuffer::Write(true);
    });
  };
  const auto turn = [&](const Ref<SceneObject>& object, float degrees) {
    call(object, RotationCall, [&](const PositionSync&) { ByteBuffer::Write(Fraction<360>(degrees)); });
  };
  const auto sends = [](const Ref<SceneObject>& object) {
    return object->GetComponent<PositionSync>()->shouldSendSync;
  };

  const Ref<SceneObject> monarch = realm.playerOne->object();
  for (const Ref<SceneObject>& hosts : {monarch, hostsCoin}) {
    SCOPED_TRACE(hosts->name());
    const float x = hosts->x();
    const LogCapture log;
    handOver(hosts);
    moveTo(hosts, x + 20.f);
    moveTo(hosts, x + 20.f);
    EXPECT_TRUE(log.Contains("a client cannot take over")) << "the hand-over was taken";
    EXPECT_TRUE(sends(hosts));
    EXPECT_NEAR(hosts->x(), x, 1.f);
    turn(hosts, 90.f);
    EXPECT_TRUE(log.Contains("a client cannot turn")) << "the turn was taken";
    EXPECT_NEAR(hosts->rotation(), 0.f, 0.5f);
  }

  // The coin that the client pays comes from its own spawn; the coin that it takes in, the host sends its way.
  const Ref<Pool> coins = Pool::GetPoolFromPrefabInstance(hostsCoin);
  const int paidID = NetworkPostbox::ClientIDOffset + NetworkPostbox::FirstCountedID + 7;
  const PoolSpawn spawn{.poolID = coins->syncID, .dynSyncID = paidID, .posX = realm.playerTwo->x(), .posY = 1.f};
  client.Send(WORLD_POOL_SPAWN, Serialize(PoolSpawnMessage(spawn)));
  client.Idle(0.2f);
  const Ref<SceneObject> paid = NetworkPostbox::GetObjectFromID(paidID, CRPCType::Dynamic);
  ASSERT_TRUE(paid);
  ASSERT_TRUE(realm.playerTwo->wallet()->SuckCoin(takenIn->GetComponent<Coin>(), false));
  for (const Ref<SceneObject>& clients : {paid, takenIn}) {
    SCOPED_TRACE(clients->name());
    ASSERT_TRUE(sends(clients));
    const float x = clients->x() + 3.f;
    const LogCapture log;
    handOver(clients);
    moveTo(clients, x);
    EXPECT_FALSE(sends(clients));
    EXPECT_NEAR(clients->x(), x, 0.05f);
    EXPECT_FALSE(log.Contains("a client cannot"));
  }
  // Handing one back, as a client does with an object whose id the host has reclaimed, is taken too.
  call(paid, HandOverCall, [](const PositionSync&) { ByteBuffer::Write(true); });
  EXPECT_TRUE(sends(paid));
  // Once the host's monarch has picked up the client's coin, the host moves it, though the id is the client's.
  handOver(paid);
  ASSERT_FALSE(sends(paid));
  ASSERT_TRUE(realm.playerOne->wallet()->SuckCoin(paid->GetComponent<Coin>(), false));
  ASSERT_TRUE(sends(paid));
  {
    const LogCapture log;
    handOver(paid);
    EXPECT_TRUE(log.Contains("a client cannot take over")) << "the coin it had made was taken back";
    EXPECT_TRUE(sends(paid));
  }
  // Its own monarch it moves already: telling so changes nothing, and a turn of it is taken.
  const Ref<SceneObject> own = realm.playerTwo->object();
  const LogCapture log;
  handOver(own);
  turn(own, 30.f);
  EXPECT_NEAR(own->rotation(), 30.f, 0.5f);
  EXPECT_FALSE(sends(own));
  EXPECT_FALSE(log.Contains("a client cannot"));
}

/// A presence service that keeps what it is sent, and when. It can refuse one send, a frame later as a service would.
class PresenceLog final : public IRichPresencePlatformInterface {
 public:
  void Init() override {}
  void SetRichPresence(RichPresence& presence, const RichPresence::RichPresenceData& data) override {
    sends.push_back({Time::realTimeAsDouble(), data.locID});
    if (std::exchange(refuseNext, false)) {
      refusal = Ref<RichPresence>(&presence);
    } else {
      presence.RichPresenceResponse(false);
    }
  }
  void AnswerLate() {
    if (const Ref<RichPresence> refused = std::exchange(refusal, nullptr)) refused->RichPresenceResponse(true);
  }

  std::vector<std::pair<double, std::string>> sends;
  bool refuseNext = false;
  Ref<RichPresence> refusal;
};

// Friends are told the island is joinable while the host waits alone, and no longer once a partner is in, even though
// the island is the same; a refused telling is tried again 20 seconds later.
TEST(CoopHost, TellsFriendsItCanBeJoinedOnlyUntilAPartnerComes) {
  using enum RichPresence::RPState;
  using Criteria = RichPresence::RPJoinableCriteria;
  HostedGame game;
  RichPresence& presence = *game.managers()->richPresence;
  ASSERT_TRUE(presence.mostRecentData);
  EXPECT_EQ(presence.mostRecentData->state, LandOne) << "the island is told from the start, not the menu";

  // In place, so that no record moves.
  std::vector<RichPresence::RichPresenceData>& records = presence.richPresenceData;
  ASSERT_GE(records.size(), 3u);
  records[1] = {.state = LandOne, .locID = "joinable", .joinableCriteria = Criteria::JoinableOnly};
  records[2] = {.state = LandOne, .locID = "full", .joinableCriteria = Criteria::UnjoinableOnly};
  const auto told = std::make_shared<PresenceLog>();
  presence.SetPlatformInterface(told);
  presence.ForceRefresh();
  game.Run(21.f);
  ASSERT_FALSE(told->sends.empty());
  EXPECT_EQ(told->sends.back().second, "joinable");

  told->refuseNext = true;
  const size_t alone = told->sends.size();
  RawPeer client(game);
  client.eachFrame = [&] { told->AnswerLate(); };
  ASSERT_TRUE(client.Connect(game.port()));
  client.Handshake(BuildInfo::revision);
  for (int second = 0; second < 60 && told->sends.size() < alone + 2; ++second) client.Idle(1.f);
  ASSERT_TRUE(game.hasClient());
  ASSERT_EQ(told->sends.size(), alone + 2);
  EXPECT_EQ(told->sends[alone].second, "full");
  EXPECT_EQ(told->sends[alone + 1].second, "full") << "the refused one again";
  EXPECT_NEAR(told->sends[alone + 1].first - told->sends[alone].first, 20.0, 1.0);
}

// The network that a hosting PlayStation loses is told to the player once, however many notices come in one frame.
TEST(CoopHost, OnAPlayStationALostNetworkIsHandledOnceHoweverOftenItIsTold) {
  HostedGame game;
  const RuntimePlatform desktop = Device::platform();
  Device::setPlatform(RuntimePlatform::PS4);
  const Ref<SceneObject> layer = Spawn("{name: PlayStation, components: {PS4SessionManager: {}}}");
  PS4SessionManager& session = *layer->GetComponent<PS4SessionManager>();
  LogCapture log;
  session.OnNetworkChanged(PS4NetworkEvent::Disconnected);
  session.OnNetworkChanged(PS4NetworkEvent::Disconnected);
  session.OnUserStateChanged({.isLoggedIn = true, .isSignedIn = false});
  game.Run(5.f);
  Device::setPlatform(desktop);
  EXPECT_EQ(log.Count("Lost network connection!"), 2);
  EXPECT_EQ(log.Count("Handling network loss..."), 1);
  EXPECT_FALSE(NetworkBigBoss::IsOnline());
}

// A peer that has not passed its handshake hears nothing of the island, not even as the host moves on to another, and
// so cannot ask for it: a silent peer, and one of another revision in the moments before it is let go.
TEST(CoopHost, TellsAPeerNothingOfTheIslandBeforeItsHandshake) {
  HostedGame game;
  for (const bool refused : {false, true}) {
    RawPeer peer(game);
    ASSERT_TRUE(peer.Connect(game.port()));
    ASSERT_TRUE(RunUntil([&] { return game.hasClient(); }));
    if (refused) {
      peer.Handshake(BuildInfo::revision - 1);
      ASSERT_TRUE(peer.AwaitMessage(LEAVE_NOW));
    }
    NetworkBigBoss::SendWorldInfo();  // as the host does when it sails to the next island
    peer.Idle(0.5f);
    EXPECT_FALSE(peer.HasReceived(NOTIFY_CURRENT_BIOME)) << refused;
    peer.Send(WORLD_SYNC_TRANSMISSION_REQUEST);
    peer.Idle(1.f);
    EXPECT_FALSE(peer.HasReceived(WORLD_SYNC_TRANSMISSION)) << refused;
    peer.transport.Disconnect(peer.connection);
    ASSERT_TRUE(RunUntil([&] { return !game.hasClient(); }));
  }
}

}  // namespace
