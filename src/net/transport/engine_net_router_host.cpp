/*
 * Runs the host's end of a session: it opens a lobby or the transport, admits one client, and
 * leads it through the join. The order is held in _joinStage: handshake, world request, world
 * chunks, catch-up request, joined. Messages from the client enter through DispatchOnHost, which
 * checks the stage and starts the routine that answers. Those routines, the stage, _joinDeadline
 * and waitingForAck all belong to the client in targetConn, so ForgetClient resets them together
 * when it leaves. A change of island puts a joined client back to the world request through
 * SendWorldInfo.
 */
#include "common/scene/build_info.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/pool_manager.h"
#include "common/units/mover.h"
#include "enemies/waves/enemy_manager.h"
#include "engine/content/json.h"
#include "engine/os/device.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "net/static_calls.h"
#include "net/sync/position_sync.h"
#include "net/transport/engine_net_router.h"
#include "net/transport/messages.h"
#include "platform/playstation/ps4_session_manager.h"
#include "platform/stats/stats.h"
#include "platform/steam_platform_manager.h"
#include "platform/xbox/xbox_manager.h"
#include "presentation/blend/blender.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "saves/island_save_data.h"
#include "services/text/language.h"
#include "ui/ingame/curtain_handler.h"
#include "ui/menu/menu.h"
#include "world/biome/biome_holder.h"
#include "world/challenge/challenge_data.h"

using enum NetworkMessageCodes;

namespace {

// One is for the client; the others let further players be told why they cannot join.
constexpr int kMaxConnections = 4;
// Time for the refusal to reach the client before its connection is closed.
constexpr float kRefusalGraceSeconds = 5.f;

// The host stands still during a join, so it waits no longer than an honest client would.
constexpr double kHandshakeSeconds = 10.0;
// Allowed from a correct handshake until the catch-up request, and again when the land changes
// during a join.
constexpr double kLoadingSeconds = 240.0;

// A chunk travels as a byte block with a 16-bit count, so this must stay at or below 65535.
constexpr int kChunkSize = 10000;
// The first attempt is immediate and 49 waits of 0.1 seconds can follow, so packing gives up after
// about 4.9 seconds.
constexpr int kPackAttempts = 50;
constexpr float kPackRetrySeconds = 0.1f;
constexpr float kCatchupStepSeconds = 0.01f;

}  // namespace

void EngineNetRouter::Setup(Ref<NetworkBigBoss> boss) {
  _boss = boss;
  startHosting = Skein::Create<&EngineNetRouter::StartHosting_>(this);
  Log::Info("EngineNet Router setup");
}

// A console's or the store's lobby is opened first; its layer then starts hosting by itself, and this routine waits
// for that.
ROUTINE(EngineNetRouter::StartHosting_).Slots("success");
Routine::Steps EngineNetRouter::StartHosting_(Routine::Return<bool>& success) {
  // StartHostingCore wakes this routine through activeTriggerTarget when a lobby's layer calls it.
  activeTriggerTarget = ISkein<>(Skein::current());
  // Cleared before a lobby is opened, so that a true value further down can only come from this
  // attempt.
  done = false;
  success = false;
  const RuntimePlatform platform = Device::platform();
  if (platform == RuntimePlatform::XboxOne && XboxManager::InstExists()) {
    const Ref<XboxManager> xbox = XboxManager::Inst();
    co_yield xbox->StartGenericLobby->Call();
    if (!xbox->StartGenericLobby->popReturnValue()) {
      Log::Info("Failed to launch a lobby");
      co_yield LobbyFailed();
      co_return;
    }
    Menu::Inst()->SetRemoteUserPanel(xbox->GetUsername(), "--");
    Menu::Inst()->SetRemoteUserPanelState(true);
    Log::Info("Started lobby, opening...");
    xbox->OpenNetworkingLobby();
  } else if (_boss->STEAM_OVERRIDE && SteamPlatformManager::Inst) {
    SteamPlatformManager::Inst->CreateLobby();
    Menu::Inst()->SetRemoteUserPanel(SteamPlatformManager::LocalUsername(), "--");
    Menu::Inst()->SetRemoteUserPanelState(true);
  } else {
    if (platform == RuntimePlatform::PS4 && PS4SessionManager::Inst) {
      const Ref<PS4SessionManager> sessions = PS4SessionManager::Inst;
      co_yield sessions->openLobby->Call();
      if (!sessions->openLobby->popReturnValue()) {
        co_yield LobbyFailed();
        co_return;
      }
      sessions->SetupUnetPS4();
      sessions->SetupUsername();
    }
    success = StartHostingCore();
    co_return;
  }
  // The lobby's layer starts hosting when its lobby opens.
  if (!done) co_yield Wait::Until().Triggered(connectFailedTriggerArg) | Wait::Until().Triggered(connectTriggerArg);
  success = !(Routine::IsBeingTriggered() && Routine::TriggerArg() == connectFailedTriggerArg);
}

// Waits until the dialog is over, then hides the menu and lets time run again.
Routine::Steps EngineNetRouter::LobbyFailed() {
  co_yield Menu::Inst()->showGenericDialog->Call(Language::Get("modalConnectionFailed"));
  Menu::Inst()->Hide();
  Time::setTimeScale(1.f);
}

// Can be called again while hosting, and then just reports success. A client never opens the
// transport here. Every path, a throw included, goes through finish, so that StartHosting_ is not
// left waiting.
bool EngineNetRouter::StartHostingCore() {
  const auto finish = [this] {
    done = true;
    if (const ISkein<> waiting = activeTriggerTarget) waiting->TryTrigger(connectTriggerArg);
  };
  if (IsHost()) {
    finish();
    return true;
  }
  bool started = false;
  try {
    started = !IsClient() && _transport.StartHost(static_cast<uint16_t>(port), kMaxConnections);
  } catch (...) {
    // The waiting routine must be released before the exception leaves, as nothing further down
    // would do it.
    finish();
    throw;
  }
  if (started) {
    Log::Info("Successfully began hosting on port {0}", hostingPort());
    _role = Role::Host;
  } else {
    NetLog::Critical("Failed to start hosting");
  }
  finish();
  if (!started) return false;
  // The boss is told last, when the role is already Host and the waiting routine has its trigger.
  _boss->Server_OnStart();
  return true;
}

// ---- Coming and going

void EngineNetRouter::OnServerConnect(Connection conn) {
  // A refused connection is not stored in targetConn, so the client already present keeps its
  // place and its join goes on undisturbed.
  if (IsClientPresent()) {
    NetLog::Warning("An incoming client attempted to join a full game.");
    return Refuse(conn, NetworkMessageParams::LEAVE_NOW_HOST_OCCUPIED);
  }
  if (!_boss->joinAvailable) {
    NetLog::Warning("Denied incoming join, due to unjoinable activity");
    return Refuse(conn, NetworkMessageParams::LEAVE_NOW_HOST_BUSY);
  }
  Log::Info("Client connected!");
  targetConn = conn;
  // Deadlines count real time, because the world sync sets the time scale to 0. A correct
  // handshake replaces these 10 seconds with 240.
  _joinDeadline = Time::realTimeAsDouble() + kHandshakeSeconds;
  _boss->Server_OnClientConnected();
}

// Connections that were turned away end here too, and must not reset the join of the real client.
void EngineNetRouter::OnServerDisconnect(Connection conn) {
  if (conn != targetConn) return;
  Log::Info("Client disconnected");
  // Comes before the boss is told, so that its handler already finds targetConn empty and the
  // routines stopped.
  ForgetClient();
  if (Managers::InstExists()) Managers::Inst()->game->SetClientConnectingFinished();
  CurtainHandler::Inst()->HideCurtainModal();
  _boss->Server_OnClientDisconnected();
}

// Puts the join back to where the next connection has to find it. Without stopping the routines,
// the rest of the old client's chunks or catch-up would go on into the next client's join.
void EngineNetRouter::ForgetClient() {
  targetConn = Connection::None;
  host_hasClientCaughtUp = false;
  _joinStage = JoinStage::AwaitingHandshake;
  _joinDeadline.reset();
  StopTask(worldSyncRoutine);
  StopTask(catchupRoutine);
}

// Returns at once; the notice and the delayed disconnect run in a routine of their own.
void EngineNetRouter::Refuse(Connection conn, NetworkMessageParams reason) {
  Skein::Create<&EngineNetRouter::SendLeadNowAndDisconnect>()->Start(conn, ToBits(reason));
  // The console's session shows who is there.
  const RuntimePlatform platform = Device::platform();
  if (platform == RuntimePlatform::XboxOne && XboxManager::InstExists()) XboxManager::Inst()->NotifyClientLeft();
  if (platform == RuntimePlatform::PS4 && PS4SessionManager::Inst) PS4SessionManager::Inst->NotifyClientLeft();
}

// Belongs to no router instance, so it looks the router up on both sides of the wait: the one that
// sent the notice may be gone five seconds later.
ROUTINE(EngineNetRouter::SendLeadNowAndDisconnect)
    .Slots("conn", "reason", "seconds")
    .Defaults(Transport::Connection::None, 0, kRefusalGraceSeconds);
Routine::Steps EngineNetRouter::SendLeadNowAndDisconnect(Connection conn, int reason, float seconds) {
  if (const Ref<EngineNetRouter> router = NetworkBigBoss::engineNetRouter()) {
    router->_transport.Send(conn, ToBits(LEAVE_NOW), Serialize(IntMessage{reason}));
  }
  // Real seconds, so that a time scale of 0 does not keep the refused client connected.
  co_yield Wait::For().RealSeconds(seconds);
  if (const Ref<EngineNetRouter> router = NetworkBigBoss::engineNetRouter()) router->_transport.Disconnect(conn);
}

// An empty deadline means that no join is being timed. It is cleared before the disconnect, so
// that a stalled client is dropped once and not again on the next call.
void EngineNetRouter::DropClientIfStalled() {
  if (!_joinDeadline || Time::realTimeAsDouble() < *_joinDeadline) return;
  NetLog::Warning("The client has stalled while joining, and is disconnected");
  _joinDeadline.reset();
  _transport.Disconnect(targetConn);
}

// ---- What a client may ask, and when

void EngineNetRouter::DispatchOnHost(NetworkMessageCodes code, ByteView body) {
  // Taken ahead of the admission check, since this is the message by which a client gets admitted.
  // RecvClientHandshake checks the stage itself.
  if (code == INITIAL_CONNECT_CLIENT_HANDSHAKE)
    return RecvClientHandshake(Deserialize<ClientInfoMessage>(body).clientGameRevision);
  // Dropped with a log line instead of BadMessage, unlike a message that comes at the wrong stage.
  if (!HasAdmittedClient()) return NetLog::Info("Ignored message {0} from a client that is not admitted", ToBits(code));
  if (DispatchCommon(code, body)) return;

  switch (code) {
    case WORLD_SYNC_TRANSMISSION_REQUEST: RequireStage(JoinStage::AwaitingWorldRequest); return SendWorldSync();
    case WORLD_SYNC_TRANSMISSION_NEXT: return RecvWorldSyncNext();
    case INITIAL_CONNECT_CATCHUP_REQUEST:
      RequireStage(JoinStage::AwaitingCatchupRequest);
      // The stage moves on before the routine starts, so a second catch-up request is out of turn
      // and cannot start another one.
      _joinStage = JoinStage::Joined;
      _joinDeadline.reset();
      catchupRoutine = StartTask(SendCatchup());
      return;
    default: throw BadMessage("A host does not take it");
  }
}

// Each request is legal at exactly one stage, so a repeated or early one throws before it changes
// anything.
void EngineNetRouter::RequireStage(JoinStage stage) const {
  if (_joinStage != stage) throw BadMessage("It comes out of its turn");
}

// Lets SendWorldInChunks send its next chunk.
void EngineNetRouter::RecvWorldSyncNext() {
  RequireStage(JoinStage::SendingWorld);
  waitingForAck = false;
}

// The revisions must be equal; a newer client is refused just like an older one.
void EngineNetRouter::RecvClientHandshake(int revision) {
  RequireStage(JoinStage::AwaitingHandshake);
  if (revision != BuildInfo::revision) {
    Log::Warning("Denied incoming join due to invalid client version: {0} expected: {1}", revision,
                 BuildInfo::revision);
    // The connection stays open for the grace period, and this stage makes another handshake in
    // that time out of turn.
    _joinStage = JoinStage::Refused;
    return Refuse(targetConn, NetworkMessageParams::LEAVE_NOW_WRONG_VERSION);
  }
  _joinStage = JoinStage::AwaitingWorldRequest;
  _joinDeadline = Time::realTimeAsDouble() + kLoadingSeconds;
  // The acknowledgement goes out before the world info, and the channel keeps that order.
  Send(INITIAL_CONNECT_CLIENT_HANDSHAKE_ACK);
  Log::Info("Client joined with correct game version: {0}", revision);
  SendWorldInfo();
}

// ---- The island

void EngineNetRouter::SendWorldInfo() {
  // Also serves a client that has already joined: it counts as not caught up again and has to ask
  // for the world anew. Chunks or catch-up still under way describe the former island, so both
  // routines are stopped.
  if (!HasAdmittedClient()) return;
  host_hasClientCaughtUp = false;
  _joinStage = JoinStage::AwaitingWorldRequest;
  StopTask(worldSyncRoutine);
  StopTask(catchupRoutine);
  const Ref<ChallengeData> challenge = ChallengeData::Current();
  Send(NOTIFY_CURRENT_BIOME,
       Serialize(WorldInfoMessage{BiomeHolder::Inst()->BiomeIndex(), CampaignSaveData::current()->challengeId,
                                  challenge ? challenge->customChallengeDataOptionsString : ""}));
}

void EngineNetRouter::NotifyLandChanged() {
  if (!HasAdmittedClient()) return;
  // Gives a client that is still joining the full 240 seconds again. A joined client has no
  // deadline, and must not get one here, since nothing would clear it.
  if (_joinStage != JoinStage::Joined) _joinDeadline = Time::realTimeAsDouble() + kLoadingSeconds;
  Send(NOTIFY_LAND_CHANGED);
}

void EngineNetRouter::SendWorldSync() {
  // Runs on the client's request, and can be called directly for a joined client, whose deadline
  // is empty and is set here. A running deadline is kept, so asking for the world does not buy
  // more time.
  if (!HasAdmittedClient()) return;
  _joinStage = JoinStage::SendingWorld;
  if (!_joinDeadline) _joinDeadline = Time::realTimeAsDouble() + kLoadingSeconds;
  StopTask(worldSyncRoutine);
  worldSyncRoutine = StartTask(SendWorldInChunks());
}

// Packs the island once and sends it in chunks, each after the first waiting for the client's
// WORLD_SYNC_TRANSMISSION_NEXT. So at most one chunk is unanswered at a time.
Task EngineNetRouter::SendWorldInChunks() {
  Log::Info("Sending world sync to client...");
  // Game time stands still from here, which is why the retries below count real seconds.
  Time::setTimeScale(0.f);
  // The record takes the campaign's biome before it is packed, so that the client receives the
  // current one.
  IslandSaveData::loaded()->biome = CampaignSaveData::current()->biomeIndex;
  std::optional<Bytes> payload = IslandSaveData::TrySaveToStream();
  for (int attempt = 1; !payload && attempt < kPackAttempts; ++attempt) {
    co_yield Task::RealSeconds(kPackRetrySeconds);
    payload = IslandSaveData::TrySaveToStream();
  }
  if (!payload) {
    Log::Error("Unable to get data to sent to client!");
    co_return;
  }

  // An earlier run may have been stopped while it waited, leaving this true; the first chunk would
  // then never go out.
  waitingForAck = false;
  const int total = static_cast<int>(payload->size());
  // With 25000 bytes, the chunks start at 0, 10000 and 20000 and hold 10000, 10000 and 5000 bytes.
  for (int start = 0; start < total; start += kChunkSize) {
    co_yield Task::Until([this] { return !waitingForAck; });
    const int count = std::min(kChunkSize, total - start);
    const auto chunk = payload->begin() + start;
    Send(WORLD_SYNC_TRANSMISSION, Serialize(WorldSyncMessage{total, start, count, Bytes(chunk, chunk + count)}));
    waitingForAck = true;
  }
  // The last chunk is not waited for. The client's next message has to be the catch-up request,
  // and another NEXT would be out of turn.
  _joinStage = JoinStage::AwaitingCatchupRequest;
}

// ---- All that the island's record does not hold

Task EngineNetRouter::SendCatchup() {
  const Ref<Managers> managers = Managers::Inst();
  const Ref<Director> director = managers->director;
  NetLog::Info("Sending pool catchup...");
  if (NetLog::ShouldDisplay(NetworkingLogLevel::Info)) managers->pools->PrintQuickSyncStatus();
  CatchupPlayers();
  // One pool per step, so that the messages are spread over time instead of filling the channel at
  // once.
  for (const PoolStatus& status : managers->pools->GetPoolStatuses()) {
    SendPoolCatchup(status);
    co_yield Task::RealSeconds(kCatchupStepSeconds);
  }
  co_yield Task::RealSeconds(kCatchupStepSeconds);

  SendEmblemData();
  SendTimedateCatchup();
  SendIslandTimedateCatchup();
  SendRedMoonCatchup();
  SendChallengeRankUpMessage();

  NetLog::Info("Catching up queued weather states...");
  // The argument buffer is shared by all calls, so emptying, filling and sending it must happen
  // without a yield in between.
  ByteBuffer::PrepWriteBuffer();
  managers->blender->WriteBlenderState();
  StaticCalls::BlenderFlush.SendWritten();
  for (const WeatherData& weather : director->ExtractQueuedWeatherEvents()) {
    Send(WORLD_QUEUED_WEATHER_CATCHUP, Serialize(weather));
    co_yield Task::RealSeconds(kCatchupStepSeconds);
  }
  NetLog::Info("Catching up queued music states...");
  for (const MusicTrackData& track : director->ExtractQueuedTrackEvents()) {
    Send(WORLD_QUEUED_MUSIC_CATCHUP, Serialize(track));
    co_yield Task::RealSeconds(kCatchupStepSeconds);
  }

  NetLog::Info("Catching up misc. manager references...");
  // Sent after the pools, dates, weather and music; on a sequenced channel the client has them all
  // when it reads this.
  Send(INITIAL_CRPC_CATCHUP_COMPLETE);
  Log::Info("Catchup Complete!");
  // Set before the boss is told, so that its handler already sees a client that has caught up.
  host_hasClientCaughtUp = true;
  _boss->Server_OnClientCaughtUp();
  SendCurrentRegionInfo();
}

// Player two appears a step from player one, towards the campfire, and is the client's to move from now on.
void EngineNetRouter::CatchupPlayers() {
  const Ref<Dominion> dominion = Managers::Inst()->dominion;
  const Ref<Player> two = dominion->playerTwo;
  const float x = dominion->playerOne->x();
  // With player one at 30 and the campfire at 0, the sign is -1 and player two appears at 29.
  two->setX(x + Mathf::Sign(dominion->campfirePosition - x));
  two->object()->SetActive(true);
  StaticCalls::SpawnP2.Send(two->x());
  two->GetComponent<PositionSync>()->SetLocalSyncState(false, true);
  // The host gives up authority and switches off its own Mover, which would otherwise compete with
  // the positions from the client.
  two->hasLocalAuthority = false;
  two->GetComponent<Mover>()->setEnabled(false);
}

// An empty status is sent as well; everything after the first line only serves the log.
void EngineNetRouter::SendPoolCatchup(const PoolStatus& status) {
  Send(WORLD_POOL_CATCHUP, Serialize(status));
  if (!status.items.empty() || !NetLog::ShouldDisplay(NetworkingLogLevel::Info)) return;
  const Ref<Pool> pool = Managers::Inst()->pools->GetPoolBySyncID(status.poolID);
  NetLog::Info("Sent empty catchup message for pool '{0}'", pool ? pool->prefab : nullptr);
}

void EngineNetRouter::SendEmblemChanged() {
  if (HasAdmittedClient()) SendEmblemData();
}

void EngineNetRouter::SendEmblemData() {
  const CoatOfArms& coat = CampaignSaveData::current()->coatOfArms();
  Send(INITIAL_CONNECT_EMBLEM, Serialize(EmblemMessage{coat.patternIndex, coat.emblemIndex, coat.primaryColor,
                                                       coat.secondaryColor, coat.emblemColor, coat.randomlyGenerated}));
}

void EngineNetRouter::SendTimedateCatchup() {
  Send(WORLD_DATE_UPDATE, Serialize(Managers::Inst()->director->ExtractDateTime()));
}

void EngineNetRouter::SendIslandTimedateCatchup() {
  const Ref<Director> director = Managers::Inst()->director;
  Send(WORLD_ISLAND_DATE_UPDATE, Serialize(DateTimeSyncMessage{director->ExtractIslandDateTimes(), director->playing}));
}

// Sends the start or the end of each state, never nothing, so the client ends up right whatever it
// assumed before.
void EngineNetRouter::SendRedMoonCatchup() {
  const Ref<EnemyManager> enemies = Managers::Inst()->enemies;
  (enemies->isRedMoon ? StaticCalls::RedMoonStart : StaticCalls::RedMoonEnd).Send();
  (enemies->isDarkness ? StaticCalls::DarknessStart : StaticCalls::DarknessEnd).Send();
}

void EngineNetRouter::SendChallengeRankUpMessage() {
  // Checked here because ranks can also be sent outside the catch-up, when there may be no client.
  if (!HasAdmittedClient()) return;
  const Ref<Stats> stats = Managers::Inst()->stats;
  Send(CHALLENGE_RANK_UP,
       Serialize(ChallengeRankUpMessage{stats->GetInt(Stat::ChallengeRankP1), stats->GetInt(Stat::ChallengeRankP2)}));
}

// The JSON travels as a byte block, so a reign of more than 65535 bytes makes Serialize throw
// std::length_error.
void EngineNetRouter::SendCurrentRegionInfo() {
  Send(WORLD_SYNC_REIGN_INFO,
       Serialize(MapInfoMessage{ToBytes(Json::Write(CampaignSaveData::current()->currentReign))}));
}
