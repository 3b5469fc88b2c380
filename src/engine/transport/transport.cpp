/*
 * Carries numbered messages between peers with ENet and turns its events into notices. StartHost
 * or StartClient opens a Session, which owns the ENet host; Poll then services that host and
 * answers one notice per call, so a caller repeats it until it answers nothing. Send only queues:
 * packets leave in Poll or Flush. Callers know a peer by its Connection number, and the session's
 * links map that number to the ENet peer.
 */
#include "engine/transport/transport.h"

#include <enet/enet.h>

#include <algorithm>
#include <deque>
#include <map>

namespace {

// Covers the values 0 and 1 of Channel, which Send passes to ENet as channel numbers.
constexpr size_t kChannelCount = 2;
constexpr size_t kMessageIdSize = 2;

// Far above any real message, and low enough that a peer cannot make us reserve much memory.
constexpr size_t kMaxMessageSize = size_t{1} << 20;

// A silent peer counts as lost somewhere between these. The lower leaves room for a peer that is busy loading.
constexpr enet_uint32 kMinTimeoutMilliseconds = 10000;
constexpr enet_uint32 kMaxTimeoutMilliseconds = 25000;

}  // namespace

struct Transport::Session {
  struct Link {
    ENetPeer* peer = nullptr;
    int lostPackets = 0;
    enet_uint32 lostThisEpoch = 0;
  };

  ENetHost* host;
  std::map<Connection, Link> links;
  // Holds the notices made by Disconnect, because enet_peer_disconnect_now raises no event on this
  // side.
  std::deque<Notice> pending;

  explicit Session(ENetHost* host) : host(host) { host->maximumPacketSize = kMaxMessageSize; }
  ~Session() { enet_host_destroy(host); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  static std::unique_ptr<Session> Open(const ENetAddress* address, size_t peers) {
    static const bool initialised = enet_initialize() == 0;
    ENetHost* host = initialised ? enet_host_create(address, peers, kChannelCount, 0, 0) : nullptr;
    return host ? std::make_unique<Session>(host) : nullptr;
  }

  Link* Find(Connection connection) {
    const auto entry = links.find(connection);
    return entry == links.end() ? nullptr : &entry->second;
  }

  Connection ConnectionOf(const ENetPeer* peer) const {
    for (const auto& [connection, link] : links) {
      if (link.peer == peer) return connection;
    }
    return Connection::None;
  }

  // The library restarts its loss count every few seconds; we keep the total.
  void CountLosses() {
    for (auto& [connection, link] : links) {
      const enet_uint32 lost = link.peer->packetsLost;
      // A count below the last one means a restart, so the whole of it is new. Counts of 5, 8 and
      // 2 add 5, 3 and 2, which makes 10.
      link.lostPackets += static_cast<int>(lost >= link.lostThisEpoch ? lost - link.lostThisEpoch : lost);
      link.lostThisEpoch = lost;
    }
  }

  std::optional<Notice> Unpack(const ENetEvent& event) const {
    // Owns the packet, so it is freed on each way out; the body is copied into the notice before
    // that.
    const std::unique_ptr<ENetPacket, void (*)(ENetPacket*)> packet(event.packet, enet_packet_destroy);
    const ByteView data(packet->data, packet->dataLength);
    const Connection from = ConnectionOf(event.peer);
    if (from == Connection::None || data.size() < kMessageIdSize) return std::nullopt;
    // The low byte comes first, as Send writes it: 0x34, 0x12 gives 0x1234.
    return Notice{Notice::Kind::Message, from, static_cast<uint16_t>(data[0] | data[1] << 8),
                  Bytes(data.begin() + kMessageIdSize, data.end())};
  }
};

// Defined here, like the destructor, because the unique_ptr needs the complete Session to delete
// it.
Transport::Transport() = default;

Transport::~Transport() { Stop(); }

bool Transport::StartHost(uint16_t port, int maxConnections) {
  Stop();
  const ENetAddress address{ENET_HOST_ANY, port};
  _session = Session::Open(&address, static_cast<size_t>(maxConnections));
  return IsRunning();
}

bool Transport::StartClient(const std::string& address, uint16_t port) {
  Stop();
  ENetAddress remote{ENET_HOST_ANY, port};
  if (address.empty() || enet_address_set_host(&remote, address.c_str()) != 0) return false;
  _session = Session::Open(nullptr, 1);
  if (_session && !enet_host_connect(_session->host, &remote, kChannelCount, 0)) _session.reset();
  return IsRunning();
}

void Transport::Stop() {
  if (!_session) return;
  // Disconnecting at once drops what is still queued for a peer, so that goes out first.
  Flush();
  for (const auto& [connection, link] : _session->links) enet_peer_disconnect_now(link.peer, 0);
  _session.reset();
}

bool Transport::IsRunning() const { return _session != nullptr; }

uint16_t Transport::port() const { return _session ? _session->host->address.port : 0; }

std::optional<Transport::Notice> Transport::Poll() {
  if (!_session) return std::nullopt;
  if (!_session->pending.empty()) {
    Notice notice = std::move(_session->pending.front());
    _session->pending.pop_front();
    return notice;
  }

  _session->CountLosses();
  ENetEvent event;
  while (enet_host_service(_session->host, &event, 0) > 0) {
    if (event.type == ENET_EVENT_TYPE_CONNECT) {
      // The counter belongs to the Transport and outlives a session, so numbers go on rising after
      // a restart. The first is 1, as 0 means None.
      const Connection connection{++_lastConnection};
      enet_peer_timeout(event.peer, 0, kMinTimeoutMilliseconds, kMaxTimeoutMilliseconds);
      _session->links[connection] = {event.peer};
      return Notice{Notice::Kind::Connected, connection, 0, {}};
    }
    if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
      // An attempt that never connected is reported too, with no connection.
      const Connection connection = _session->ConnectionOf(event.peer);
      // ENet uses a peer's memory again for later connections, so a link left here could give a
      // newcomer the old number. Erasing None removes nothing.
      _session->links.erase(connection);
      return Notice{Notice::Kind::Disconnected, connection, 0, {}};
    }
    if (auto message = _session->Unpack(event)) return message;
  }
  return std::nullopt;
}

bool Transport::Send(Connection connection, uint16_t messageId, ByteView body, Channel channel) {
  if (!IsConnected(connection)) return false;
  const enet_uint32 flags = channel == Channel::ReliableSequenced ? ENET_PACKET_FLAG_RELIABLE : 0;
  ENetPacket* packet = enet_packet_create(nullptr, kMessageIdSize + body.size(), flags);
  if (!packet) return false;
  packet->data[0] = static_cast<uint8_t>(messageId);
  packet->data[1] = static_cast<uint8_t>(messageId >> 8);
  std::ranges::copy(body, packet->data + kMessageIdSize);
  // ENet owns the packet once it is queued. On failure, as with a packet above the size limit, it
  // is still ours to free.
  if (enet_peer_send(_session->Find(connection)->peer, static_cast<enet_uint8>(channel), packet) == 0) return true;
  enet_packet_destroy(packet);
  return false;
}

void Transport::Flush() {
  if (_session) enet_host_flush(_session->host);
}

void Transport::Disconnect(Connection connection) {
  if (!IsConnected(connection)) return;
  Flush();
  enet_peer_disconnect_now(_session->Find(connection)->peer, 0);
  _session->links.erase(connection);
  _session->pending.push_back({Notice::Kind::Disconnected, connection, 0, {}});
}

bool Transport::IsConnected(Connection connection) const { return _session && _session->Find(connection); }

int Transport::RoundTripMilliseconds(Connection connection) const {
  return IsConnected(connection) ? static_cast<int>(_session->Find(connection)->peer->roundTripTime) : 0;
}

// The total is as of the last Poll that reached ENet, and reads 0 once the connection has closed.
int Transport::LostPackets(Connection connection) const {
  return IsConnected(connection) ? _session->Find(connection)->lostPackets : 0;
}
