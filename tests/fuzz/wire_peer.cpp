/*
 * Turns fuzz bytes into router messages for a real running game, which plays either the host or
 * the client. A visit first brings the game into its role, then cuts the input into messages,
 * builds a body to suit each code and hands it to the router as if it had come over the network.
 * The game and the peer outlive the visit, so state can carry over from one input to the next.
 * PrepareForFuzzing must come first, since it is what turns a logged fault here into a crash.
 */
#include "wire_peer.h"

#include "common/scene/build_info.h"
#include "common/scene/managers.h"
#include "engine/os/files.h"
#include "net/byte_manipulation.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "net/static_calls.h"
#include "net/transport/engine_net_router.h"
#include "playtest/game_driver.h"

using enum NetworkMessageCodes;
using Notice = Transport::Notice;

namespace {

constexpr float launchSeconds = 600.f;
constexpr int framesAfterVisit = 2;
// Calls that end the island the client stands on: a visit would be followed by the whole loading of the next.
constexpr int firstIslandEnding = 1050, lastIslandEnding = 1054;

void Append(Bytes& bytes, ByteView more) { bytes.insert(bytes.end(), more.begin(), more.end()); }
void AppendInt(Bytes& bytes, int value) { Append(bytes, ByteManipulation::StructureToBytes(value)); }
// The prefix is the length of the block as taken, not as asked for: if the input asks for 500
// bytes and 20 are left, it says 20. Blocks come from a 16-bit length, so the cast loses nothing.
void AppendSized(Bytes& bytes, ByteView block) {
  Append(bytes, ByteManipulation::StructureToBytes(static_cast<uint16_t>(block.size())));
  Append(bytes, block);
}

// Low half first: the bytes 01 02 03 04 give 0x04030201. The halves are read in separate
// statements because the operands of one expression have no fixed order.
int RawInt(FuzzReader& input) {
  const uint32_t low = input.Short();
  return static_cast<int>(low | uint32_t{input.Short()} << 16);
}

// Most choices pick from a list; the last few bytes stand for anything at all.
constexpr uint8_t firstRaw = 0xF0;

GameDriver& Driver() {
  // It lives as long as the process, as a game does.
  static GameDriver* const game = new GameDriver({.seed = 1, .home = Files::Home().string()});
  return *game;
}

Ref<EngineNetRouter> Router() { return NetworkBigBoss::engineNetRouter(); }

}  // namespace

// The role counts on the first call, which builds the peer; a later call with the other role is a
// fault.
WirePeer& WirePeer::Get(Role role) {
  static WirePeer peer(role);
  if (peer._role != role) Log::Fault("A process holds one peer, not a host and a client");
  return peer;
}

WirePeer::WirePeer(Role role) : _role(role) {
  // Visit picks from these lists by index modulo their size, so adding, removing or moving a code
  // changes what existing inputs mean.
  if (role == Role::Host) {
    _codes = {INITIAL_CONNECT_CLIENT_HANDSHAKE,
              INITIAL_CONNECT_CATCHUP_REQUEST,
              WORLD_SYNC_TRANSMISSION_REQUEST,
              WORLD_SYNC_TRANSMISSION_NEXT,
              STATIC_ROOT_RPC,
              WORLD_SEMISTATIC_CRPC,
              WORLD_DYNAMIC_CRPC,
              WORLD_POOL_SPAWN,
              WORLD_POOL_DESPAWN,
              WORLD_SYNC_TRANSMISSION,
              LEAVE_NOW};
  } else {
    _codes = {INITIAL_CONNECT_CLIENT_HANDSHAKE_ACK,
              INITIAL_CONNECT_PLAYER_MODEL,
              INITIAL_CONNECT_EMBLEM,
              INITIAL_CRPC_CATCHUP_COMPLETE,
              NOTIFY_CURRENT_BIOME,
              NOTIFY_LAND_CHANGED,
              WORLD_DATE_UPDATE,
              WORLD_QUEUED_WEATHER_CATCHUP,
              WORLD_QUEUED_MUSIC_CATCHUP,
              WORLD_ISLAND_DATE_UPDATE,
              WORLD_SYNC_TRANSMISSION,
              WORLD_SYNC_REIGN_INFO,
              WORLD_POOL_CATCHUP,
              CHALLENGE_RANK_UP,
              STATIC_ROOT_RPC,
              WORLD_SEMISTATIC_CRPC,
              WORLD_DYNAMIC_CRPC,
              WORLD_POOL_SPAWN,
              WORLD_POOL_DESPAWN,
              INITIAL_CONNECT_CLIENT_HANDSHAKE};
  }
}

// Launches the game if it is not playing, and makes it the host, or a client that has just met its host.
void WirePeer::Become() {
  GameDriver& game = Driver();
  // A client whose island still stands keeps its connection from visit to visit; one that has lost
  // its island is disconnected and meets its host afresh below.
  if (_role == Role::Client && Router() && Router()->IsClient()) {
    // On the island that the made-up host gave it, whatever that host has said of its clock.
    if (Managers::InstExists()) return;
    Router()->Disconnect();
  }
  if (!game.isPlaying() && !game.RunUntilPlaying(launchSeconds)) Log::Fault("The game did not come to play");
  if (_role == Role::Host) {
    if (!Router()->IsHost()) {
      EngineNetRouter::port = 0;
      if (!Router()->StartHostingCore()) Log::Fault("The game cannot host");
    }
  } else {
    // Nobody answers there: the host is the fuzz input alone.
    Router()->ConnectToIP("127.0.0.1", 1);
    // The router is told of a connection under a new number, the first being 1001. Deliver sends
    // under the same number.
    Router()->Receive({.kind = Notice::Kind::Connected, .connection = Transport::Connection{++_connection}});
  }
  // The codes that the island's managers have registered.
  if (_staticCodes.empty()) {
    // Gathered once the game plays, and kept for later visits. A client's list leaves out the
    // codes that end its island, though a raw integer in the input can still name them.
    for (int code = 1000; code < 1200; ++code) {
      const bool endsIsland = code >= firstIslandEnding && code <= lastIslandEnding;
      if (StaticPostbox::CheckRPCRegistered(code) && !(_role == Role::Client && endsIsland))
        _staticCodes.push_back(code);
    }
  }
}

void WirePeer::Visit(FuzzInput bytes) {
  Become();
  // The game lives on between inputs, so an earlier one may have left time slowed or stopped.
  Time::setTimeScale(1.f);
  FuzzReader input(bytes);
  // Its low bits choose the start: for a host, 3 delivers the handshake and then the sync request,
  // and 0 neither. A client looks at the lowest bit alone.
  const uint8_t beginning = input.Byte();
  if (_role == Role::Host) {
    Router()->Receive({.kind = Notice::Kind::Connected, .connection = Transport::Connection{++_connection}});
    // An honest start, which the input may go on from.
    if (beginning & 1) Deliver(INITIAL_CONNECT_CLIENT_HANDSHAKE, Serialize(ClientInfoMessage{BuildInfo::revision}));
    if (beginning & 2) Deliver(WORLD_SYNC_TRANSMISSION_REQUEST, {});
  } else if (beginning & 1) {
    Router()->RequestWorldSync();
  }

  while (!input.empty()) {
    const uint8_t kind = input.Byte();
    // With the host's 11 codes, kind 13 picks index 2; kind 0xF5 followed by 34 12 gives the raw
    // code 0x1234.
    const auto code = kind < firstRaw ? _codes[kind % _codes.size()] : NetworkMessageCodes(input.Short());
    Deliver(code, BodyOf(code, input));
  }

  // Lets the game run on with what the messages left behind before the visit ends.
  for (int frame = 0; frame < framesAfterVisit; ++frame) Driver().Frame();
  // The host is rid of this visit's client, so that the next can connect; the input may already
  // have made it leave.
  if (_role == Role::Host && Router()->IsClientPresent()) {
    Router()->Receive({.kind = Notice::Kind::Disconnected, .connection = Transport::Connection{_connection}});
    Driver().Frame();
  }
}

Bytes WirePeer::BodyOf(NetworkMessageCodes code, FuzzReader& input) const {
  Bytes body;
  if (code == STATIC_ROOT_RPC) {
    const uint8_t choice = input.Byte();
    AppendInt(body,
              choice < firstRaw && !_staticCodes.empty() ? _staticCodes[choice % _staticCodes.size()] : RawInt(input));
    // The length is read before Take runs, so it stands ahead of its bytes in the input.
    AppendSized(body, input.Take(input.Short()));
  } else if (code == WORLD_SEMISTATIC_CRPC || code == WORLD_DYNAMIC_CRPC) {
    const uint8_t object = input.Byte();
    const int clientOffset = object & 1 ? NetworkPostbox::ClientIDOffset : 0;
    // The lowest bit of the byte chooses between the two ranges of ids, and the next 16 bits pick
    // one of 2048 ids in that range.
    AppendInt(body,
              object < firstRaw ? NetworkPostbox::FirstCountedID + clientOffset + input.Short() % 2048 : RawInt(input));
    const uint8_t function = input.Byte();
    // Gives -2 to 21, so a few indices fall below zero: 50 becomes 0, and 24 becomes -2.
    AppendInt(body, function < firstRaw ? function % 24 - 2 : RawInt(input));
    AppendSized(body, input.Take(input.Short()));
  } else {
    Append(body, input.Take(input.Short()));
  }
  return body;
}

void WirePeer::Deliver(NetworkMessageCodes code, ByteView body) {
  const Bytes copy(body.begin(), body.end());
  Router()->Receive({.kind = Notice::Kind::Message,
                     .connection = Transport::Connection{_connection},
                     .messageId = ToBits(code),
                     .body = copy});
}
