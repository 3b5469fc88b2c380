/*
 * Takes a client from its first connection to a running copy of the host's island.
 * RequestWorldSync starts the transfer, the chunks gather in recWorldSync, and each one that does
 * not reach the end is answered with a request for the next. The last one builds the island and
 * asks for the catch-up, whose messages DispatchCatchup handles until
 * INITIAL_CRPC_CATCHUP_COMPLETE marks the client as caught up. Handlers throw BadMessage for
 * content that makes no sense, and Dispatch then drops that message.
 */
#include "common/scene/managers.h"
#include "engine/content/json.h"
#include "engine/os/gzip.h"
#include "flow/program_director.h"
#include "net/network_big_boss.h"
#include "net/transport/engine_net_router.h"
#include "net/transport/messages.h"
#include "realm/director.h"
#include "saves/campaign_save_data.h"
#include "saves/global_save_data.h"
#include "saves/island_save_data.h"
#include "world/biome/biome_holder.h"
#include "world/challenge/challenge_data.h"
#include "world/challenge/challenge_holder.h"
#include "world/challenge/random_challenge_generation.h"

using enum NetworkMessageCodes;

namespace {

// Far above any real island.
constexpr int kMaxPackedWorldSize = 64 << 20;
// Bounds the unpacked island at 512 MiB, against 64 MiB packed. Checking the packed size alone
// would not do, because a small gzip stream can unfold into a very large one.
constexpr size_t kMaxWorldSize = size_t{512} << 20;

// Guards the catch-up messages, which reach for the director through Managers. If one comes before
// the island has been built, it is dropped instead of being run against nothing.
void RequireIsland() {
  if (!Managers::InstExists()) throw BadMessage("There is no island for it");
}

}  // namespace

void EngineNetRouter::ConnectToIP(const std::string& ip, int hostPort) {
  // Ends whatever session there was, so that no role or half-received island is carried into the
  // new one.
  GoOffline();
  // After a failed start the role stays Offline and the boss hears nothing of a client.
  if (!_transport.StartClient(ip, static_cast<uint16_t>(hostPort))) return NetLog::Critical("Failed to connect.");
  _role = Role::Client;
  _boss->Client_OnStart();
}

void EngineNetRouter::OnClientConnect(Connection conn) {
  // From here on Receive lets this connection's messages through, and Send has its target.
  targetConn = conn;
  _boss->Client_OnConnected();
}

// The island's run notices that this peer has world authority again, and ends.
void EngineNetRouter::OnClientDisconnect() {
  // The boss is told while the role is still Client; GoOffline resets it afterwards.
  _boss->Client_OnDisconnected();
  GoOffline();
}

void EngineNetRouter::RequestWorldSync() { Send(WORLD_SYNC_TRANSMISSION_REQUEST); }

void EngineNetRouter::RequestCatchup() { Send(INITIAL_CONNECT_CATCHUP_REQUEST); }

void EngineNetRouter::DispatchOnClient(NetworkMessageCodes code, ByteView body) {
  if (DispatchCommon(code, body)) return;
  switch (code) {
    case LEAVE_NOW: return RecvLeaveNow(Deserialize<IntMessage>(body).value);
    case INITIAL_CONNECT_CLIENT_HANDSHAKE_ACK:
      return ProgramDirector::Signal(ProgramDirector::RunSignal::HandshakeComplete);
    case NOTIFY_CURRENT_BIOME: return RecvWorldInfo(Deserialize<WorldInfoMessage>(body));
    case NOTIFY_LAND_CHANGED: return RecvLandChanged();
    case WORLD_SYNC_TRANSMISSION: return RecvWorldSync(Deserialize<WorldSyncMessage>(body));
    case INITIAL_CONNECT_PLAYER_MODEL:
      return _boss->HandleRecvPlayerData(Deserialize<PlayerModelMessage>(body).payload);
    case INITIAL_CONNECT_EMBLEM: return RecvEmblemData(Deserialize<EmblemMessage>(body));
    case CHALLENGE_RANK_UP: return RecvChallengeRankUp(Deserialize<ChallengeRankUpMessage>(body));
    case WORLD_SYNC_REIGN_INFO: return RecvCurrentRegionInfo(Deserialize<MapInfoMessage>(body));
    // Whatever is not named above counts as catch-up, so without an island even an unknown code is
    // refused for the lack of one.
    default: return DispatchCatchup(code, body);
  }
}

void EngineNetRouter::DispatchCatchup(NetworkMessageCodes code, ByteView body) {
  RequireIsland();
  const Ref<Director> director = Managers::Inst()->director;
  switch (code) {
    case WORLD_POOL_CATCHUP: return _boss->HandleRecvPoolCatchup(Deserialize<PoolStatusMessage>(body));
    case WORLD_DATE_UPDATE: {
      const auto date = Deserialize<DateTimeMessage>(body);
      return _boss->HandleRecvTimeData(date.currentTime, date.currentDay);
    }
    case WORLD_ISLAND_DATE_UPDATE: {
      const auto dates = Deserialize<DateTimeSyncMessage>(body);
      return _boss->HandleRecvIslandTimeData(dates.dateTimes, dates.playing);
    }
    case WORLD_QUEUED_WEATHER_CATCHUP:
      return director->CatchupQueuedWeatherState(Deserialize<WeatherCatchupMessage>(body));
    case WORLD_QUEUED_MUSIC_CATCHUP:
      return director->CatchupQueuedMusicState(Deserialize<MusicTrackCatchupMessage>(body));
    case INITIAL_CRPC_CATCHUP_COMPLETE:
      // Refused while an island is half received, and when the client has caught up already.
      // RecvWorldSync clears client_hasCaughtUp, so the next island can be completed in its turn.
      if (recWorldSync || client_hasCaughtUp) throw BadMessage("It comes out of its turn");
      client_hasCaughtUp = true;
      return _boss->Client_OnCaughtUp();
    default: throw BadMessage("A client does not take it");
  }
}

void EngineNetRouter::RecvLeaveNow(int reason) {
  Log::Info("Received immediate leave request");
  _boss->StartConnectionFailed(reason, true);
}

// The host is on its next island and will send it when asked.
void EngineNetRouter::RecvLandChanged() { ProgramDirector::HostIsReadyToSendLand = true; }

void EngineNetRouter::RecvWorldInfo(const WorldInfoMessage& info) {
  const Ref<ChallengeHolder> challenges = ChallengeHolder::Inst();
  // Biome and challenge are both checked before anything is stored, so a dropped message leaves
  // the saves as they were.
  if (!BiomeHolder::Inst()->IsKnownBiome(info.biomeIndex))
    throw BadMessage(Format("There is no biome {0}", info.biomeIndex));
  // Index 0 stands for no challenge and needs no lookup.
  if (info.challengeIndex != 0 && !challenges->IsKnownChallenge(info.challengeIndex)) {
    throw BadMessage(Format("There is no challenge {0}", info.challengeIndex));
  }
  BiomeHolder::Inst()->hostNewBiomeIndex = info.biomeIndex;
  GlobalSaveData::loaded()->setCurrentChallenge(info.challengeIndex);
  GlobalSaveData::loaded()->currentChallengePlayedInMultiplayer = info.challengeIndex > 0;
  CampaignSaveData::current()->challengeId = info.challengeIndex;
  challenges->RestoreChallengeDataOverride();

  // Asked after the new index has been stored. Custom options count only when there is a challenge
  // to build them on.
  const Ref<ChallengeData> challenge = ChallengeData::Current();
  if (!challenge || info.customChallengeOptions.empty()) return;
  if (const auto custom =
          RandomChallengeGeneration::GenerateFromOptionsString(challenge, info.customChallengeOptions)) {
    challenges->SetChallengeDataOverride(custom);
  } else {
    // A BadMessage would only drop the message and let the client play on without the host's
    // options, so the run is told to disconnect instead.
    Log::Error("Failed to set custom challenge data! Disconnecting client!");
    ProgramDirector::Signal(ProgramDirector::RunSignal::ForceDisconnect);
  }
}

// Each chunk goes where it says in an island of the size it says, and one of another size starts the island anew, as
// when the host begins sending it again.
void EngineNetRouter::RecvWorldSync(const WorldSyncMessage& chunk) {
  const int total = chunk.dataTotalNumBytes;
  const int start = chunk.dataStartIndex;
  const int count = chunk.dataNumBytes;
  // The last test subtracts because start + count could overflow an int, while total - start
  // cannot once both are known not to be negative. With total 100 and start 90, a count of 10 fits
  // and one of 20 does not.
  const bool fits = total > 0 && total <= kMaxPackedWorldSize && start >= 0 && count >= 0 &&
                    count == std::ssize(chunk.data) && count <= total - start;
  if (!fits) throw BadMessage("The chunk does not fit in the island");

  // A new island makes the earlier catch-up worthless.
  client_hasCaughtUp = false;
  if (!recWorldSync || std::ssize(*recWorldSync) != total) recWorldSync.emplace(total);
  std::ranges::copy(chunk.data, recWorldSync->begin() + start);
  // The chunk whose end meets the total is taken as the last, so the chunks have to come in order.
  // With a total of 2500, a chunk of 1000 at 0 asks for the next, and one of 500 at 2000 builds
  // the island.
  if (start + count < total) return Send(WORLD_SYNC_TRANSMISSION_NEXT);
  // Emptied before the building starts, so that a failure leaves no old bytes behind and the
  // completion message is not refused as coming in the middle of a transfer.
  BuildReceivedWorld(*std::exchange(recWorldSync, std::nullopt));
}

void EngineNetRouter::BuildReceivedWorld(const Bytes& packed) {
  Log::Info("Successfully received world sync data from host, creating land ..");
  try {
    IslandSaveData::LoadWorldFromHostStream(Gzip::Decompress(packed, kMaxWorldSize));
    // Holds game time still while the catch-up is on its way. Messages are still handled, since
    // Serve also runs at time scale 0.
    Time::setTimeScale(0.f);
    // This only sends. The answers wait until Serve polls them, by which time the level has been
    // loaded below.
    RequestCatchup();
    Managers::Inst()->OnLevelLoaded(true);
  } catch (const std::exception& error) {
    // Only a TracedError brings a stack trace; for other exceptions that part of the log stays
    // blank. The error ends here and does not reach Dispatch.
    const auto* traced = dynamic_cast<const TracedError*>(&error);
    Log::Error("Exception during unpacking of WorldSyncMessages world will not load.\nReason: {0}\nStackTrace: {1}",
               error, traced ? traced->trace.ToString() : "");
  }
}

void EngineNetRouter::RecvEmblemData(const EmblemMessage& emblem) {
  CampaignSaveData::current()->setCoatOfArms({emblem.primaryColor, emblem.secondaryColor, emblem.emblemColor,
                                              emblem.patternIndex, emblem.emblemIndex, emblem.random});
}

void EngineNetRouter::RecvChallengeRankUp(const ChallengeRankUpMessage& ranks) {
  const auto first = CheckedEnum<ChallengeRank>(ranks.rankP1);
  const auto second = CheckedEnum<ChallengeRank>(ranks.rankP2);
  // Total is an enumerator but no rank. Both ranks are tested before the first is stored, so a bad
  // second one cannot leave the campaign half changed.
  if (std::max(first, second) == ChallengeRank::Total) throw BadMessage("There is no such rank");
  CampaignSaveData* campaign = CampaignSaveData::current();
  campaign->challengeRank = first;
  campaign->challengeRankP2 = second;
  // The challenge credited is the one in the campaign, which RecvWorldInfo sets, so that message
  // has to come first.
  GlobalSaveData::loaded()->UpdateHighestChallengeRank(campaign->challengeId, first, true, 0);
  GlobalSaveData::loaded()->UpdateHighestChallengeRank(campaign->challengeId, second, true, 1);
  ChallengeHolder::Inst()->UpdateCrownMaterial();
}

void EngineNetRouter::RecvCurrentRegionInfo(const MapInfoMessage& info) {
  // Read into a local, so that text which does not parse leaves the campaign untouched.
  PreviousReignInfo reign;
  try {
    Json::Read(AsText(info.regionInfo), reign);
    reign.RepairAfterLoad();
  } catch (const Json::Error& error) {
    // Turned into a BadMessage so that Dispatch drops it like any other malformed message.
    throw BadMessage(error.what());
  }
  CampaignSaveData* campaign = CampaignSaveData::current();
  // The age comes from the peer's text and is checked as a number. This stands first, so that a
  // bad one throws before the campaign is changed.
  campaign->SetFurthestUnlockedTech(CheckedEnum<TechnologyAge>(ToBits(reign.furthestUnlockedTech)));
  campaign->SetFurthestUnlockedLand(reign.furthestUnlockedLand);
  campaign->SetCurrentLand(reign.currentLand);
  campaign->SetTotalGameDays(reign.daysSurvived);
  // Moved last, because the lines above still read from it.
  campaign->currentReign = std::move(reign);
}
