#pragma once

#include "net/player_model.h"
#include "net/pool_records.h"
#include "net/transport/message_stream.h"
#include "realm/clock/dominion_date_time.h"
#include "realm/clock/weather_data.h"

// The wire protocol. Every message travels on the reliable and sequenced channel.

enum class NetworkMessageCodes : uint16_t {
  // From the client
  INITIAL_CONNECT_CLIENT_HANDSHAKE = 3050,  ///< ClientInfoMessage
  INITIAL_CONNECT_CATCHUP_REQUEST = 3052,
  WORLD_SYNC_TRANSMISSION_REQUEST = 4005,
  WORLD_SYNC_TRANSMISSION_NEXT = 4007,

  // From the host
  LEAVE_NOW = 2200,  ///< IntMessage with a NetworkMessageParams
  INITIAL_CONNECT_CLIENT_HANDSHAKE_ACK = 3051,
  INITIAL_CONNECT_PLAYER_MODEL = 3053,  ///< PlayerModelMessage
  INITIAL_CONNECT_EMBLEM = 3054,        ///< EmblemMessage
  INITIAL_CRPC_CATCHUP_COMPLETE = 3055,
  NOTIFY_CURRENT_BIOME = 3060,  ///< WorldInfoMessage
  NOTIFY_LAND_CHANGED = 3061,
  WORLD_DATE_UPDATE = 4001,             ///< DateTimeMessage
  WORLD_QUEUED_WEATHER_CATCHUP = 4002,  ///< WeatherCatchupMessage
  WORLD_QUEUED_MUSIC_CATCHUP = 4003,    ///< MusicTrackCatchupMessage
  WORLD_ISLAND_DATE_UPDATE = 4004,      ///< DateTimeSyncMessage
  WORLD_SYNC_TRANSMISSION = 4006,       ///< WorldSyncMessage
  WORLD_SYNC_REIGN_INFO = 4008,         ///< MapInfoMessage
  WORLD_POOL_CATCHUP = 4030,            ///< PoolStatusMessage
  CHALLENGE_RANK_UP = 4040,             ///< ChallengeRankUpMessage

  // From either
  STATIC_ROOT_RPC = 3090,        ///< StaticRPCMessage
  WORLD_SEMISTATIC_CRPC = 4010,  ///< CRPCMessage
  WORLD_DYNAMIC_CRPC = 4020,     ///< CRPCMessage
  WORLD_POOL_SPAWN = 4031,       ///< PoolSpawnMessage
  WORLD_POOL_DESPAWN = 4032,     ///< PoolDespawnMessage

  // Reserved
  PIA_LEAVING_NOTIFY = 2100,
  CONTINUAL_ACK = 3000,
  RTT_ACK_INITIAL = 3001,
  RTT_ACK_RETURN = 3002,
};

/// Why a host turns a client away.
enum class NetworkMessageParams { LEAVE_NOW_HOST_BUSY = 0, LEAVE_NOW_HOST_OCCUPIED = 1, LEAVE_NOW_WRONG_VERSION = 2 };

struct NullMessage {
  void Transfer(auto&) {}
};

struct IntMessage {
  int value = 0;

  void Transfer(auto& stream) { stream(value); }
};

struct ClientInfoMessage {
  int clientGameRevision = 0;

  void Transfer(auto& stream) { stream(clientGameRevision); }
};

/// The arguments of this and the next are those in ByteBuffer, on both peers.
struct StaticRPCMessage {
  int rpcCode = 0;

  void Transfer(auto& stream) {
    stream(rpcCode);
    stream.Arguments();
  }
};

struct CRPCMessage {
  int targetObjectID = 0;
  int targetFunctionID = 0;

  void Transfer(auto& stream) {
    stream(targetObjectID, targetFunctionID);
    stream.Arguments();
  }
};

struct WorldInfoMessage {
  int biomeIndex = 0;
  int challengeIndex = 0;  ///< 0 outside challenges.
  std::string customChallengeOptions;

  void Transfer(auto& stream) { stream(biomeIndex, challengeIndex, customChallengeOptions); }
};

/// One chunk of the host's island.
struct WorldSyncMessage {
  int dataTotalNumBytes = 0;
  int dataStartIndex = 0;
  int dataNumBytes = 0;
  Bytes data;

  void Transfer(auto& stream) { stream(dataTotalNumBytes, dataStartIndex, dataNumBytes, data); }
};

struct DateTimeSyncMessage {
  std::vector<DominionDateTime> dateTimes;
  bool playing = false;

  void Transfer(auto& stream) { stream(dateTimes, playing); }
};

/// It leaves out the emblem's colour, the crown and the item.
struct PlayerModelMessage {
  PlayerModel payload;

  void Transfer(auto& stream) {
    stream(payload.skinColour, payload.primaryColour, payload.secondaryColour, payload.monarchType, payload.playerId,
           payload.steedNetID, payload.steedType);
  }
};

struct EmblemMessage {
  int patternIndex = 0;
  int emblemIndex = 0;
  Color primaryColor, secondaryColor, emblemColor;
  bool random = false;

  void Transfer(auto& stream) { stream(patternIndex, emblemIndex, primaryColor, secondaryColor, emblemColor, random); }
};

struct MapInfoMessage {
  Bytes regionInfo;  ///< The current reign's PreviousReignInfo, as JSON.

  void Transfer(auto& stream) { stream(regionInfo); }
};

struct ChallengeRankUpMessage {
  int rankP1 = 0;
  int rankP2 = 0;

  void Transfer(auto& stream) { stream(rankP1, rankP2); }
};

/// The whole argument buffer, with a 32-bit count. It arrives after whatever the buffer holds, ready for more writing.
struct ByteBufferMessage {
  void Transfer(auto& stream) { stream.WholeArgumentBuffer(); }
};

namespace ByteMessageHelpers {

/// One empty array, for the bodies that carry nothing.
const Bytes& EmptyArray();
/// Empties the argument buffer and writes the code of the message to come.
void PrepByteMessage(int16_t msgCode);

}  // namespace ByteMessageHelpers

// Records that travel as they are.
using DateTimeMessage = DominionDateTime;
using WeatherCatchupMessage = WeatherData;
using MusicTrackCatchupMessage = MusicTrackData;
using PoolSpawnMessage = PoolSpawn;
using PoolDespawnMessage = PoolDespawn;
using PoolStatusMessage = PoolStatus;
using CRPCCatchupMessage = CRPCData;
