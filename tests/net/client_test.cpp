#include <nlohmann/json.hpp>

#include "buildings/castle/banker.h"
#include "common/scene/build_info.h"
#include "common/scene/managers.h"
#include "enemies/portals/bombable_portal.h"
#include "engine/animation/animator.h"
#include "engine/content/json.h"
#include "engine/os/gzip.h"
#include "flow/game.h"
#include "flow/program_director.h"
#include "monarch/player.h"
#include "net/byte_buffer.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "net/raw_peer.h"
#include "net/sync/direction_sync.h"
#include "net/sync/position_sync.h"
#include "net/transport/engine_net_router.h"
#include "net/transport/messages.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/clock/weather_data.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "saves/island_save_data.h"
#include "saves/prefs_save_data.h"
#include "services/text/localized_text.h"
#include "support/scenario.h"
#include "support/testing.h"
#include "ui/ingame/curtain_handler.h"
#include "ui/menu/menu.h"
#include "world/biome/biome_holder.h"
#include "world/challenge/challenge_rank.h"

namespace {

using enum NetworkMessageCodes;
using Kind = Transport::Notice::Kind;

void Join(Scenario& game, uint16_t port) {
  EngineNetRouter::port = port;
  NetworkBigBoss::Instance()->RegisterPendingConnection("127.0.0.1");
  game.managers()->game->JoinRemoteGame();
}

// The game's real time when each curtain text was set.
struct CurtainTexts {
  CurtainTexts() {
    Log::OnEntry().Subscribe(this, [this](const Log::Entry& entry) {
      if (entry.message.starts_with("Set Curtain Text: "))
        shown.emplace_back(entry.message.substr(18), Time::realTime());
    });
  }
  ~CurtainTexts() { Log::OnEntry().UnsubscribeAll(this); }
  std::optional<float> When(std::string_view text) const {
    const auto found = std::ranges::find(shown, text, &std::pair<std::string, float>::first);
    return found == shown.end() ? std::nullopt : std::optional(found->second);
  }
  std::vector<std::pair<std::string, float>> shown;
};

bool IsCurtainTextShown() { return CurtainHandler::Inst()->curtainText->object()->activeInHierarchy(); }

/// Sends the island in chunks as a host does, each after the client asked for it. False when it did not ask.
bool SendIsland(RawPeer& host, const Bytes& packed) {
  const int total = static_cast<int>(packed.size());
  for (int start = 0; start < total; start += 10000) {
    const int length = std::min(10000, total - start);
    host.Send(WORLD_SYNC_TRANSMISSION,
              Serialize(WorldSyncMessage{total, start, length,
                                         Bytes(packed.begin() + start, packed.begin() + start + length)}));
    if (start + length < total && !host.AwaitMessage(WORLD_SYNC_TRANSMISSION_NEXT, 5.f)) return false;
  }
  return true;
}

TEST(CoopClient, WithNobodyListeningGivesUpAfter20SecondsAndSaysSoFor4) {
  Scenario game;
  uint16_t port = 0;
  {
    Transport closed;  // a port that nobody listens on now
    ASSERT_TRUE(closed.StartHost(0, 1));
    port = closed.port();
  }
  CurtainTexts texts;
  Join(game, port);
  ASSERT_TRUE(RunUntil([&] { return texts.When("CONNECTION FAILED").has_value(); }, 60.f));
  ASSERT_TRUE(texts.When("LOOKING FOR THE HOST..."));
  EXPECT_NEAR(*texts.When("CONNECTION FAILED") - *texts.When("LOOKING FOR THE HOST..."), 20.f, 0.2f);
  ASSERT_TRUE(RunUntil([] { return !IsCurtainTextShown(); }, 60.f));
  EXPECT_NEAR(Time::realTime() - *texts.When("CONNECTION FAILED"), 4.f, 0.2f);
  EXPECT_TRUE(game.RunUntilPlaying(120.f));
}

TEST(CoopClient, LeavesAHostThatDoesNotAnswerItsHandshakeAfter10Seconds) {
  Scenario game;
  RawPeer host(game);
  ASSERT_TRUE(host.Listen());
  Join(game, host.transport.port());
  const auto handshake = host.AwaitMessage(INITIAL_CONNECT_CLIENT_HANDSHAKE, 30.f);
  ASSERT_TRUE(handshake);
  EXPECT_EQ(Deserialize<ClientInfoMessage>(handshake->body).clientGameRevision, BuildInfo::revision);
  const float asked = Time::realTime();
  ASSERT_TRUE(host.Await(Kind::Disconnected, {}, 30.f));
  EXPECT_NEAR(Time::realTime() - asked, 10.f, 0.5f);
  EXPECT_TRUE(game.RunUntilPlaying(120.f));
  EXPECT_TRUE(NetworkBigBoss::HasWorldAuth());
}

// The host's arrow, on a client that stands on its island: out of the same pool, under the host's id.
TEST(CoopClient, SeesTheHostsArrows) {
  Scenario game;
  const Ref<EngineNetRouter> router = JoinFakeHost();
  const Transport::Connection host = FakeHost;
  ASSERT_TRUE(router->IsClient());

  const float x = game.managers()->dominion->playerTwo->x() + 3.f;
  const PoolSpawn spawn{.poolID = 593, .dynSyncID = 4321, .posX = x, .posY = 1.5f, .posZ = 0.f, .facingRight = true};
  router->Receive({.kind = Kind::Message,
                   .connection = host,
                   .messageId = ToBits(WORLD_POOL_SPAWN),
                   .body = Serialize(PoolSpawnMessage(spawn))});
  const Ref<SceneObject> arrow = NetworkPostbox::GetObjectFromID(4321, CRPCType::Dynamic);
  ASSERT_TRUE(arrow);
  EXPECT_TRUE(arrow->activeInHierarchy());
  EXPECT_EQ(arrow->name().substr(0, 5), "Arrow");
  EXPECT_NEAR(arrow->x(), x, 0.01f);

  router->Receive({.kind = Kind::Message,
                   .connection = host,
                   .messageId = ToBits(WORLD_POOL_DESPAWN),
                   .body = Serialize(PoolDespawnMessage{.dynSyncID = 4321})});
  EXPECT_FALSE(arrow->activeInHierarchy());
}

constexpr int BankerColoursCall = 2;  // after his position's call and his hiding
const Color Skin{1.f, 0.f, 0.f, 1.f};
const Color Outfit{0.f, 0.f, 1.f, 1.f};

void ReceiveBankerColours(EngineNetRouter& router) {
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(Skin, Outfit);
  router.Receive({.kind = Kind::Message,
                  .connection = FakeHost,
                  .messageId = ToBits(WORLD_DYNAMIC_CRPC),
                  .body = Serialize(CRPCMessage{NetworkPostbox::BankerID, BankerColoursCall})});
}

// The host's banker tells his colours a frame before the client's castle has made its own banker.
TEST(CoopClient, GivesTheBankerTheColoursThatCameBeforeHim) {
  Scenario game;
  const Ref<EngineNetRouter> router = JoinFakeHost();
  ASSERT_TRUE(router->IsClient());
  ASSERT_FALSE(NetworkPostbox::GetObjectFromID(NetworkPostbox::BankerID, CRPCType::Dynamic));
  LogCapture log;
  ReceiveBankerColours(*router);
  RunFrames(1);
  const Ref<Banker> banker = Spawn("extends: Prefabs/Characters/Banker")->GetComponent<Banker>();
  RunFrames(1);
  const Ref<SpriteRendererFX> sprite = banker->GetComponent<SpriteRendererFX>();
  EXPECT_EQ(sprite->recolorB(), Skin);
  EXPECT_EQ(sprite->recolorA(), Outfit);
  EXPECT_FALSE(log.Contains("no object with that ID was registered"));
}

// A call for an object that does not come within two seconds is dropped as before, and stays dropped.
TEST(CoopClient, DropsACallWhoseObjectNeverComes) {
  Scenario game;
  const Ref<EngineNetRouter> router = JoinFakeHost();
  ASSERT_TRUE(router->IsClient());
  LogCapture log(LogCapture::ExpectFaults);
  ReceiveBankerColours(*router);
  RunSeconds(NetworkPostbox::HeldCallLifetime - 0.5f);
  EXPECT_FALSE(log.Contains("no object with that ID was registered")) << "dropped before its object could come";
  RunSeconds(1.f);
  EXPECT_EQ(log.Count("no object with that ID was registered"), 1);
  const Ref<Banker> banker = Spawn("extends: Prefabs/Characters/Banker")->GetComponent<Banker>();
  RunFrames(2);
  EXPECT_NE(banker->GetComponent<SpriteRendererFX>()->recolorB(), Skin);
}

// The number of calls that came for the object with that id, from `from` on.
int CallsFor(const RawPeer& peer, int objectID, size_t from) {
  int calls = 0;
  for (size_t index = from; index < peer.received.size(); ++index) {
    const Transport::Notice& notice = peer.received[index];
    if (notice.messageId == ToBits(WORLD_DYNAMIC_CRPC) &&
        Deserialize<CRPCMessage>(notice.body).targetObjectID == objectID)
      ++calls;
  }
  return calls;
}

// The client's copy of the host's thicket keeps quiet about the facing it was made with, so that it cannot turn the
// host's thicket, and tells a turn of its own.
TEST(CoopClient, TellsTheHostOnlyATurnOfItsOwnCopy) {
  Scenario game;
  RawPeer host(game);
  ASSERT_TRUE(host.AcceptTheGame());  // on the island that it stands on: no handshake, no island
  host.Send(INITIAL_CRPC_CATCHUP_COMPLETE);
  host.Idle(0.2f);
  ASSERT_TRUE(NetworkBigBoss::HasClientCaughtUp());
  ASSERT_FALSE(NetworkBigBoss::HasWorldAuth());

  const float x = game.managers()->dominion->playerTwo->x() + 3.f;
  const PoolSpawn spawn{.poolID = 560, .dynSyncID = 4400, .posX = x, .posY = 0.f, .posZ = 0.f, .facingRight = true};
  host.Send(WORLD_POOL_SPAWN, Serialize(PoolSpawnMessage(spawn)));
  const size_t before = host.received.size();
  host.Idle(0.5f);
  const Ref<SceneObject> thicket = NetworkPostbox::GetObjectFromID(4400, CRPCType::Dynamic);
  ASSERT_TRUE(thicket);
  EXPECT_EQ(CallsFor(host, 4400, before), 0) << "the copy told the facing it was made with";

  thicket->setLocalScaleX(-thicket->localScale().x);
  host.Idle(0.5f);
  EXPECT_EQ(CallsFor(host, 4400, before), 1);
}

// A client that has caught up with a host for which the test speaks.
Ref<EngineNetRouter> CatchUpWith(RawPeer& host) {
  EXPECT_TRUE(host.AcceptTheGame());
  host.Send(INITIAL_CRPC_CATCHUP_COMPLETE);
  host.Idle(0.2f);
  EXPECT_TRUE(NetworkBigBoss::HasClientCaughtUp());
  return NetworkBigBoss::engineNetRouter();
}

void SendDirection(RawPeer& host, Ref<SceneObject> object, int16_t sign) {
  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(sign);
  const int call = object->GetComponent<DirectionSync>()->GetOverwriteIndeces().at(0);
  host.Send(WORLD_DYNAMIC_CRPC, Serialize(CRPCMessage{NetworkPostbox::GetNetID(object), call}));
}

// The client's copy of the thicket turns at the host's word and tells nothing back: an echo would cross the host's
// next turn and turn its thicket back. Back from the pool, the copy is a new one again and keeps its first facing.
TEST(CoopClient, ACopyTurnedByTheHostTellsNoTurnBackInThisLifeOrTheNext) {
  Scenario game;
  RawPeer host(game);
  CatchUpWith(host);
  const float x = game.managers()->dominion->playerTwo->x() + 3.f;
  PoolSpawn spawn{.poolID = 560, .dynSyncID = 4401, .posX = x, .posY = 0.f, .posZ = 0.f, .facingRight = true};
  host.Send(WORLD_POOL_SPAWN, Serialize(PoolSpawnMessage(spawn)));
  host.Idle(0.3f);
  const Ref<SceneObject> thicket = NetworkPostbox::GetObjectFromID(4401, CRPCType::Dynamic);
  ASSERT_TRUE(thicket);
  const size_t before = host.received.size();

  SendDirection(host, thicket, -1);
  host.Idle(0.5f);
  EXPECT_LT(thicket->localScale().x, 0.f);
  EXPECT_EQ(CallsFor(host, 4401, before), 0) << "the copy echoed the host's turn";

  host.Send(WORLD_POOL_DESPAWN, Serialize(PoolDespawnMessage{.dynSyncID = 4401}));
  host.Idle(0.2f);
  ASSERT_FALSE(thicket->activeInHierarchy());
  thicket->setLocalScaleX(std::abs(thicket->localScale().x));  // its next life begins facing right
  host.Send(WORLD_POOL_SPAWN, Serialize(PoolSpawnMessage(spawn)));
  host.Idle(0.5f);
  const Ref<SceneObject> again = NetworkPostbox::GetObjectFromID(4401, CRPCType::Dynamic);
  ASSERT_EQ(again, thicket) << "the pool gives the same copy back";
  EXPECT_EQ(CallsFor(host, 4401, before), 0) << "the new copy told the facing it was made with";
}

// The first position snaps the peasant into place, and a glide of no length follows: his walk is told a speed of 0
// until the next position comes, never one that is no number.
TEST(CoopClient, APeasantSnappedIntoPlaceWalksAtAFiniteSpeed) {
  Scenario game;
  const Ref<EngineNetRouter> router = JoinFakeHost();
  const float x = game.managers()->dominion->playerTwo->x() + 3.f;
  const PoolSpawn spawn{.poolID = 501, .dynSyncID = 4402, .posX = x, .posY = 0.f, .posZ = 0.f, .facingRight = true};
  router->Receive({.kind = Kind::Message,
                   .connection = FakeHost,
                   .messageId = ToBits(WORLD_POOL_SPAWN),
                   .body = Serialize(PoolSpawnMessage(spawn))});
  const Ref<SceneObject> peasant = NetworkPostbox::GetObjectFromID(4402, CRPCType::Dynamic);
  ASSERT_TRUE(peasant);
  const int call = peasant->GetComponent<PositionSync>()->GetOverwriteIndeces().at(0);

  ByteBuffer::PrepWriteBuffer();
  ByteBuffer::Write(Fraction<800>(x + 1.f), uint8_t{0}, true);
  router->Receive({.kind = Kind::Message,
                   .connection = FakeHost,
                   .messageId = ToBits(WORLD_DYNAMIC_CRPC),
                   .body = Serialize(CRPCMessage{4402, call})});
  const Ref<Animator> animator = peasant->GetComponentInChildren<Animator>(true);
  for (int frame = 0; frame < 10; ++frame) {
    game.Frame();
    ASSERT_TRUE(std::isfinite(animator->GetFloat(Animator::StringToHash("Speed")))) << "frame " << frame;
  }
  EXPECT_NEAR(peasant->x(), x + 1.f, 0.05f);
}

// The cliff gate's fall plays on both peers; only the host gives back what the greed stole, and tells the client.
TEST(CoopClient, AFallenCliffGateGivesBackNothingOfItsOwnOnTheClient) {
  Scenario game;
  const Ref<EngineNetRouter> router = JoinFakeHost();
  ASSERT_TRUE(router->IsClient());
  const Ref<BombablePortal> mouth = game.Spawn("Prefabs/Enemies/PortalCliff", 60.f)->GetComponent<BombablePortal>();
  ASSERT_TRUE(mouth);
  Dominion& realm = *game.managers()->dominion;
  realm.NumStolenGems = 2;
  mouth->SpitOutGems();
  mouth->SpitOutHermits();
  EXPECT_EQ(realm.NumStolenGems, 2);
}

// What the host sends lands in stand-ins, made before the join goes on; the player's own settings come along.
TEST(CoopClient, KeepsThePlayersOwnRecordsAndSettingsWhileJoined) {
  Scenario game;
  CampaignSaveData* own = CampaignSaveData::current();
  const int ownReign = own->reign;
  PrefsSaveData::loaded()->SetString("Language", "French");
  PrefsSaveData::loaded()->SetFloat("MusicVolume", 0.25f);
  const Ref<EngineNetRouter> router = JoinFakeHost();
  ASSERT_TRUE(router->IsClient());

  EXPECT_NE(CampaignSaveData::current(), own);
  EXPECT_EQ(CampaignSaveData::current(), NetworkBigBoss::Instance()->clientCampaignStub());
  EXPECT_EQ(PrefsSaveData::loaded()->GetString("Language"), "French");
  EXPECT_FLOAT_EQ(PrefsSaveData::loaded()->GetFloat("MusicVolume"), 0.25f);
  CampaignSaveData::current()->reign = ownReign + 5;
  EXPECT_EQ(own->reign, ownReign);
}

// A join that has already given up and gone back to the player's own realm by the time its failure has been shown
// leaves that realm alone: the menu that the player opened meanwhile stays open and nothing is cut off.
TEST(CoopClient, AFailureShownAfterTheJoinGaveUpLeavesTheOwnRealmAlone) {
  Scenario game;
  ASSERT_FALSE(ProgramDirector::IsClient());
  LogCapture log;
  NetworkBigBoss::Instance()->StartConnectionFailed(ToBits(NetworkMessageParams::LEAVE_NOW_HOST_OCCUPIED), false);
  game.Run(1.f);
  game.Tap(KeyCode::Tab);
  ASSERT_TRUE(game.RunUntil([] { return Menu::IsMenuShown(); }, 5.f));
  game.Run(10.f);  // the rest of the message, the wait for the disconnect, and the settling
  EXPECT_TRUE(Menu::IsMenuShown()) << "the player's menu was shut";
  EXPECT_FALSE(log.Contains("Force disconnect:"));
}

// An island from the host that reads but cannot be rebuilt ends the join there: the client asks for no catch-up, which
// would have it play on in a half-made world.
TEST(CoopClient, AsksNoCatchUpForAnIslandItCouldNotRebuild) {
  Scenario game;
  auto island = nlohmann::ordered_json::parse(AsText(Gzip::Decompress(*IslandSaveData::TrySaveToStream())));
  auto& objects = island["objects"];
  const auto monarch = std::ranges::find_if(objects, [](const auto& object) { return object["name"] == "Player 1"; });
  ASSERT_NE(monarch, objects.end());
  (*monarch)["name"] = "Level";
  const Bytes packed = Gzip::Compress(AsBytes(island.dump()));

  RawPeer host(game);
  ASSERT_TRUE(host.AcceptTheGame());
  const LogCapture log;
  NetworkBigBoss::engineNetRouter()->RequestWorldSync();
  ASSERT_TRUE(host.AwaitMessage(WORLD_SYNC_TRANSMISSION_REQUEST, 5.f));
  ASSERT_TRUE(SendIsland(host, packed));
  host.Idle(1.f);
  EXPECT_TRUE(log.Contains("world will not load"));
  EXPECT_FALSE(host.HasReceived(INITIAL_CONNECT_CATCHUP_REQUEST));
}

// Each chunk of the host's island goes where it says in an island of the size it says, asked for or not, and one of
// another size starts the island anew. A chunk that does not fit in its island, or an island far larger than any
// real one, is dropped, and the client asks for no more of it.
TEST(CoopClient, PutsEachIslandChunkWhereItSaysAndDropsOneThatDoesNotFit) {
  Scenario game;
  RawPeer host(game);
  ASSERT_TRUE(host.AcceptTheGame());
  struct Chunk {
    int total, start, length;
  };
  struct Case {
    const char* what;
    std::vector<Chunk> chunks;
    size_t nextsAsked;
    int dropped;
  };
  const Case cases[] = {
      {"a chunk that nobody asked for", {{1000, 0, 100}}, 1, 0},
      {"a chunk that does not start the island", {{1000, 300, 100}}, 1, 0},
      {"a chunk that skips one", {{1000, 0, 100}, {1000, 200, 100}}, 2, 0},
      {"a chunk with another total", {{1000, 0, 100}, {2000, 100, 100}}, 2, 0},
      {"an island of more than 64 MiB", {{(64 << 20) + 1, 0, 100}}, 0, 1},
      {"a chunk past the total", {{150, 0, 100}, {150, 100, 100}}, 1, 1},
      {"a chunk before the island's start", {{1000, -100, 100}}, 0, 1},
      {"a chunk longer than it says", {{1000, 0, 50}}, 0, 1},
  };
  for (const Case& c : cases) {
    host.received.clear();
    const LogCapture log;
    for (const Chunk& chunk : c.chunks) {
      host.Send(WORLD_SYNC_TRANSMISSION,
                Serialize(WorldSyncMessage{chunk.total, chunk.start, chunk.length, Bytes(100, 7)}));
    }
    host.Idle(0.5f);
    EXPECT_EQ(std::ranges::count(host.received, ToBits(WORLD_SYNC_TRANSMISSION_NEXT), &Transport::Notice::messageId),
              c.nextsAsked)
        << c.what;
    EXPECT_EQ(log.Count("Dropped message"), c.dropped) << c.what;
  }
}

// A chunk of another size starts the island anew, as when the host begins its island again: the client lets the one
// begun go, rebuilds the island that comes whole, and asks for its catch-up.
TEST(CoopClient, StartsTheIslandAnewOnAChunkOfAnotherSize) {
  Scenario game;
  const Bytes packed = *IslandSaveData::TrySaveToStream();
  const int biome = BiomeHolder::Inst()->BiomeIndex();
  RawPeer host(game);
  ASSERT_TRUE(host.Listen());
  Join(game, host.transport.port());
  ASSERT_TRUE(host.AwaitMessage(INITIAL_CONNECT_CLIENT_HANDSHAKE, 30.f));
  host.Send(INITIAL_CONNECT_CLIENT_HANDSHAKE_ACK);
  host.Send(NOTIFY_CURRENT_BIOME, Serialize(WorldInfoMessage{biome, 0, ""}));
  ASSERT_TRUE(host.AwaitMessage(WORLD_SYNC_TRANSMISSION_REQUEST, 60.f));

  const LogCapture log;
  const int total = static_cast<int>(packed.size());
  host.Send(WORLD_SYNC_TRANSMISSION, Serialize(WorldSyncMessage{total + 500, 0, 100, Bytes(100, 7)}));
  ASSERT_TRUE(host.AwaitMessage(WORLD_SYNC_TRANSMISSION_NEXT, 5.f));
  ASSERT_TRUE(SendIsland(host, packed));
  EXPECT_TRUE(host.AwaitMessage(INITIAL_CONNECT_CATCHUP_REQUEST, 10.f));
  EXPECT_FALSE(log.Contains("world will not load"));
  EXPECT_EQ(log.Count("Dropped message"), 0);
}

// What a host says of its realm is taken only for a biome, a challenge, a rank and a land that the game has. Anything
// else is dropped whole, and the client's realm stays as it was.
TEST(CoopClient, TakesNoBiomeChallengeRankOrLandThatTheGameDoesNotHave) {
  Scenario game;
  const Ref<EngineNetRouter> router = JoinFakeHost();
  CampaignSaveData& campaign = *CampaignSaveData::current();
  const int challenge = campaign.challengeId, land = campaign.currentLand;
  const ChallengeRank rank = campaign.challengeRank, rankP2 = campaign.challengeRankP2;
  const RulerModel ruler = campaign.currentReign.playerAppearance.model;
  PreviousReignInfo farAway = campaign.currentReign;
  farAway.currentLand = 20000;
  PreviousReignInfo unknownRuler = campaign.currentReign;
  unknownRuler.playerAppearance.model = RulerModel::Total;
  struct Case {
    const char* what;
    NetworkMessageCodes code;
    Bytes body;
  };
  const Case cases[] = {
      {"a biome", NOTIFY_CURRENT_BIOME, Serialize(WorldInfoMessage{99, 0, ""})},
      {"a challenge", NOTIFY_CURRENT_BIOME, Serialize(WorldInfoMessage{0, 99999, ""})},
      {"a rank", CHALLENGE_RANK_UP, Serialize(ChallengeRankUpMessage{0, ToBits(ChallengeRank::Total)})},
      {"a land", WORLD_SYNC_REIGN_INFO, Serialize(MapInfoMessage{ToBytes(Json::Write(farAway))})},
      {"a ruler", WORLD_SYNC_REIGN_INFO, Serialize(MapInfoMessage{ToBytes(Json::Write(unknownRuler))})},
      {"a reign that does not read", WORLD_SYNC_REIGN_INFO, Serialize(MapInfoMessage{ToBytes("{\"currentLand\":")})},
  };
  for (const Case& c : cases) {
    const LogCapture log;
    router->Receive({.kind = Kind::Message, .connection = FakeHost, .messageId = ToBits(c.code), .body = c.body});
    EXPECT_TRUE(log.Contains("Dropped message")) << c.what;
  }
  ASSERT_EQ(CampaignSaveData::current(), &campaign);
  EXPECT_EQ(BiomeHolder::Inst()->hostNewBiomeIndex, -1);
  EXPECT_EQ(campaign.challengeId, challenge);
  EXPECT_EQ(campaign.challengeRank, rank);
  EXPECT_EQ(campaign.challengeRankP2, rankP2);
  EXPECT_EQ(campaign.currentLand, land);
  EXPECT_EQ(campaign.currentReign.playerAppearance.model, ruler);
}

// A joining client queues the host's music by its name: a track that the game does not have is a bad message, dropped
// whole, and a track that it has is queued.
TEST(CoopClient, QueuesNoTrackOfTheHostsThatTheGameDoesNotHave) {
  Scenario game;
  const Ref<EngineNetRouter> router = JoinFakeHost();
  const Director& clock = *game.managers()->director;
  const int day = clock.TotalDaysInReign() + 1;
  const auto queued = [&](std::string_view track) {
    return std::ranges::count_if(clock.events(), [&](const DirectorEvent& event) {
      return event.type == DirectorEvent::Type::PlayTrack && event.trackName == track && event.startDay == day;
    });
  };
  for (const std::string track : {"Gone", "Night"}) {
    const LogCapture log;
    router->Receive({.kind = Kind::Message,
                     .connection = FakeHost,
                     .messageId = ToBits(WORLD_QUEUED_MUSIC_CATCHUP),
                     .body = Serialize(MusicTrackCatchupMessage{day, 21.f, track})});
    EXPECT_EQ(log.Count("Dropped message"), track == "Gone") << track;
    EXPECT_EQ(queued(track), track == "Night") << track;
  }
}

}  // namespace
