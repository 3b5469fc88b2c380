/*
 * Plays one end of a network session by hand, with the game running in the same process. Waiting
 * therefore means running the game: Await and Idle alternate between Take, which moves what has
 * arrived into `received`, and a game frame that lets the game respond. Nothing here removes
 * notices from `received`; Await looks at what is taken in after it starts, while AwaitStatic and
 * HasReceived also search what came earlier. A connection has to come before any Send, because
 * Take stores the `connection` that Send addresses.
 */
#include "net/raw_peer.h"

#include "common/scene/build_info.h"
#include "net/byte_manipulation.h"
#include "net/network_big_boss.h"
#include "net/static_calls.h"
#include "net/transport/engine_net_router.h"

void RawPeer::Take() {
  transport.Flush();
  while (std::optional<Notice> notice = transport.Poll()) {
    // Read before the notice is moved away below. A later Connected replaces the stored
    // connection, so sends then go to the newer one.
    if (notice->kind == Notice::Kind::Connected) connection = notice->connection;
    received.push_back(std::move(*notice));
  }
}

bool RawPeer::Connect(uint16_t port) {
  return transport.StartClient("127.0.0.1", port) && Await(Notice::Kind::Connected, {}, 10.f);
}

bool RawPeer::Listen() { return transport.StartHost(0, 4); }

bool RawPeer::AcceptTheGame() {
  if (!Listen()) return false;
  // Listening must come first: the host starts on port 0, and the number to join is known from the
  // transport only afterwards.
  NetworkBigBoss::engineNetRouter()->ConnectToIP("127.0.0.1", transport.port());
  return Await(Notice::Kind::Connected, {}, 10.f).has_value();
}

void RawPeer::Send(NetworkMessageCodes code, ByteView body) {
  transport.Send(connection, ToBits(code), body);
  transport.Flush();
}

bool RawPeer::TakeIsland() {
  using enum NetworkMessageCodes;
  Send(WORLD_SYNC_TRANSMISSION_REQUEST);
  // One chunk per request. Send does not poll, so a reply cannot enter `received` before the next
  // await notes where to start looking.
  for (;;) {
    const auto chunk = AwaitMessage(WORLD_SYNC_TRANSMISSION);
    if (!chunk) return false;
    const auto message = Deserialize<WorldSyncMessage>(chunk->body);
    // The last chunk ends exactly at the total: with 2500 bytes in all, a chunk of 500 starting at
    // 2000 stops the loop, and no further chunk is requested.
    if (message.dataStartIndex + message.dataNumBytes == message.dataTotalNumBytes) break;
    Send(WORLD_SYNC_TRANSMISSION_NEXT);
  }
  Send(INITIAL_CONNECT_CATCHUP_REQUEST);
  if (!AwaitMessage(INITIAL_CRPC_CATCHUP_COMPLETE)) return false;
  SendStatic(StaticCalls::ClientCatchupComplete.code);
  return true;
}

bool RawPeer::Join(uint16_t port) {
  if (!Connect(port)) return false;
  Handshake(BuildInfo::revision);
  return AwaitMessage(NetworkMessageCodes::NOTIFY_CURRENT_BIOME) && TakeIsland();
}

void RawPeer::SendStatic(int rpcCode, ByteView arguments) {
  Bytes body = Serialize(IntMessage{rpcCode});
  // The length travels as sixteen bits between the code and the arguments, so `arguments` may hold
  // at most 65535 bytes.
  const auto length = ByteManipulation::StructureToBytes(static_cast<uint16_t>(arguments.size()));
  body.insert(body.end(), length.begin(), length.end());
  body.insert(body.end(), arguments.begin(), arguments.end());
  Send(NetworkMessageCodes::STATIC_ROOT_RPC, body);
}

void RawPeer::Handshake(int revision) {
  Send(NetworkMessageCodes::INITIAL_CONNECT_CLIENT_HANDSHAKE, Serialize(ClientInfoMessage{revision}));
}

std::optional<RawPeer::Notice> RawPeer::Await(Notice::Kind kind, std::optional<NetworkMessageCodes> code,
                                              float seconds) {
  // Older notices are skipped, so an earlier message with the same code does not count as the
  // answer.
  size_t looked = received.size();
  const double until = Time::realTimeAsDouble() + static_cast<double>(seconds);
  for (;;) {
    Take();
    for (; looked < received.size(); ++looked) {
      const Notice& notice = received[looked];
      if (notice.kind == kind && (!code || notice.messageId == ToBits(*code))) return notice;
    }
    // Checked after the look, so even a wait of zero seconds examines what has already arrived.
    if (Time::realTimeAsDouble() > until) return std::nullopt;
    if (eachFrame) eachFrame();
    _game.Frame();
  }
}

std::optional<RawPeer::Notice> RawPeer::AwaitStatic(int rpcCode, float seconds) {
  const double until = Time::realTimeAsDouble() + static_cast<double>(seconds);
  // Starts from the oldest notice and keeps its place between waits, so no body is examined twice.
  for (size_t looked = 0;;) {
    for (; looked < received.size(); ++looked) {
      const Notice& notice = received[looked];
      if (notice.kind == Notice::Kind::Message && notice.messageId == ToBits(NetworkMessageCodes::STATIC_ROOT_RPC) &&
          Deserialize<StaticRPCMessage>(notice.body).rpcCode == rpcCode)
        return notice;
    }
    // Static calls share one message code, so Await may wake for a different call. Passing on the
    // remaining time keeps the deadline fixed: an unrelated call after 12 of 30 seconds leaves 18.
    const float left = static_cast<float>(until - Time::realTimeAsDouble());
    if (left < 0.f || !Await(Notice::Kind::Message, NetworkMessageCodes::STATIC_ROOT_RPC, left)) return std::nullopt;
  }
}

void RawPeer::Idle(float seconds) {
  for (const double until = Time::realTimeAsDouble() + static_cast<double>(seconds);
       Time::realTimeAsDouble() < until;) {
    Take();
    if (eachFrame) eachFrame();
    _game.Frame();
  }
  // Collects what arrived during the last frame, which the loop would otherwise leave in the
  // transport.
  Take();
}

bool RawPeer::HasReceived(NetworkMessageCodes code) const {
  return std::ranges::any_of(received, [&](const Notice& notice) {
    return notice.kind == Notice::Kind::Message && notice.messageId == ToBits(code);
  });
}

int ReasonOf(const Transport::Notice& leave) { return Deserialize<IntMessage>(leave.body).value; }

HostedGame::HostedGame() {
  // Must be set before hosting starts; the port actually obtained is then read through port().
  EngineNetRouter::port = 0;
  if (!NetworkBigBoss::engineNetRouter()->StartHostingCore()) throw std::runtime_error("The game cannot host");
}

uint16_t HostedGame::port() const { return static_cast<uint16_t>(NetworkBigBoss::engineNetRouter()->hostingPort()); }

bool HostedGame::hasClient() const { return NetworkBigBoss::IsClientPresent(); }

Ref<EngineNetRouter> JoinFakeHost() {
  const Ref<EngineNetRouter> router = NetworkBigBoss::engineNetRouter();
  router->ConnectToIP("127.0.0.1", 1);  // nobody is there
  // Handed directly to the router, so the game sees a connection although no peer answered.
  router->Receive({.kind = Transport::Notice::Kind::Connected, .connection = FakeHost});
  return router;
}
